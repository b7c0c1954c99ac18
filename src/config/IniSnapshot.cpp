/*
 * Holds a settings file's text decoded once, with a table of lines (start and length into that
 * text) and indexes that spare lookups a rescan. Section headers go into an index sorted by
 * case-folded hash. Each section gets such an index of its keys the first time one of them is
 * looked up. Edits leave existing text alone: new lines are appended and the line table is
 * re-pointed, then every index is rebuilt. toBytes writes the lines back in the encoding they were
 * read in where it can.
 */
#include "config/IniSnapshot.h"

#include <QLocale>
#include <QStringDecoder>
#include <algorithm>

#include "config/IniFile.h"
#include "config/RegularFile.h"
#include "config/Windows1252.h"

namespace {

const QByteArrayView kUtf8ByteOrderMark("\xEF\xBB\xBF");

// A section header: "[name]" after blanks; the name (possibly empty) or nullopt.
std::optional<QStringView> sectionName(QStringView line) {
    const QStringView t = line.trimmed();
    if (t.size() < 2 || t.front() != u'[')
        return std::nullopt;
    // Text after the first ']' is ignored: "[ Main ] ; x" gives "Main", "[]" gives an empty name
    // and "[Main" is no header.
    const qsizetype close = t.indexOf(u']');
    if (close < 0)
        return std::nullopt;
    return t.mid(1, close - 1).trimmed();
}

// The key of a "key=value" line; nullopt for lines that are no key line (comments, garbage).
std::optional<QStringView> keyName(QStringView line) {
    const qsizetype eq = line.indexOf(u'=');
    // A line starting with '=' has no key, and a key starting with ';' is a comment, so "; a=b" is
    // skipped.
    if (eq <= 0)
        return std::nullopt;
    const QStringView key = line.left(eq).trimmed();
    if (key.isEmpty() || key.front() == u';')
        return std::nullopt;
    return key;
}

QString valueOf(QStringView line) {
    // The value runs from the first '=' and is trimmed before unquoting: "k = ' a ' " reads " a ".
    return IniFile::Unquote(line.mid(line.indexOf(u'=') + 1).trimmed().toString());
}

// Equal for names that compare equal without regard to case; made without an allocation, as it
// runs for every key of a section.
size_t foldedHash(QStringView name) {
    // A surrogate pair is folded as one code point. Different names that share a hash are told
    // apart by sameName.
    size_t hash = 0;
    for (qsizetype i = 0; i < name.size(); ++i) {
        char32_t c = name[i].unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < name.size() && name[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(name[i], name[i + 1]);
            ++i;
        }
        hash = hash * 31 + QChar::toCaseFolded(c);
    }
    return hash;
}

bool sameName(QStringView a, QStringView b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

template <typename Index>
void sortIndex(Index& index) {
    std::sort(index.begin(), index.end(), [](const auto& a, const auto& b) {
        // Ties go by position, so among equal hashes the earliest section or line comes first and
        // firstNamed returns it: the first of two equal names wins.
        return a.hash != b.hash ? a.hash < b.hash : a.at < b.at;
    });
}

// The first entry of the index whose name (as nameAt gives it) equals name; -1 when none.
template <typename Index, typename NameAt>
qsizetype firstNamed(const Index& index, QStringView name, NameAt nameAt) {
    const size_t hash = foldedHash(name);
    auto it = std::lower_bound(index.begin(), index.end(), hash,
                               [](const auto& entry, size_t h) { return entry.hash < h; });
    for (; it != index.end() && it->hash == hash; ++it)
        if (sameName(nameAt(it->at), name))
            return it->at;
    return -1;
}

}  // namespace

IniSnapshot::IniSnapshot() = default;

IniSnapshot::IniSnapshot(const QByteArray& bytes) {
    QByteArrayView data(bytes);
    if (data.startsWith(kUtf8ByteOrderMark)) {
        m_byteOrderMark = true;
        data = data.sliced(kUtf8ByteOrderMark.size());
    }
    QStringDecoder utf8(QStringDecoder::Utf8,
                        QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    m_text = utf8.decode(data);
    // One invalid UTF-8 sequence anywhere makes the whole file Windows-1252, decoded from the
    // original bytes. A byte order mark it had then becomes three characters of the first line and
    // is not written out separately.
    if (utf8.hasError()) {
        m_text = Windows1252::Decode(bytes);
        m_readAsSingleByte = true;
        m_byteOrderMark = false;
    }
    // CR LF, LF and a lone CR each end a line; a last line may lack its end.
    qsizetype start = 0;
    const qsizetype size = m_text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = m_text[i];
        if (c != u'\n' && c != u'\r')
            continue;
        m_lines.append({start, i - start});
        if (c == u'\r' && i + 1 < size && m_text[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    if (start < size)
        m_lines.append({start, size - start});
    indexSections();
}

IniSnapshot IniSnapshot::Read(const QString& path, QString* failure) {
    QString problem;
    const std::optional<QByteArray> bytes = RegularFile::Read(path, kMaxFileBytes, &problem);
    if (bytes)
        return IniSnapshot(*bytes);
    // A missing file is not reported as a failure; any other problem is. Both read as an empty
    // snapshot.
    if (failure && problem != RegularFile::NoSuchFile())
        *failure = problem;
    return {};
}

std::optional<IniSnapshot> IniSnapshot::ReadForUpdate(const QString& path, QString* failure) {
    QString problem;
    const std::optional<QByteArray> bytes = RegularFile::Read(path, kMaxFileBytes, &problem);
    if (bytes)
        return IniSnapshot(*bytes);
    // A link that leads nowhere is missing too: the write puts a file in its place.
    if (problem == RegularFile::NoSuchFile())
        return IniSnapshot();
    // What cannot be read must not be replaced by the little a write would put in its place.
    *failure = problem;
    return std::nullopt;
}

// The view points into m_text and goes stale when appendText grows it, so a caller that appends
// must copy it first, as setString does with the key name.
QStringView IniSnapshot::lineAt(qsizetype i) const {
    return QStringView(m_text).sliced(m_lines[i].start, m_lines[i].size);
}

IniSnapshot::Line IniSnapshot::appendText(const QString& text) {
    // The text only grows: the characters of a replaced or removed line stay in m_text,
    // unreferenced.
    const Line line{m_text.size(), text.size()};
    m_text += text;
    return line;
}

// A line too long for kMaxLineBytes is skipped by every lookup and index but is still written back
// by toBytes. The UTF-8 length is measured only when the unit count cannot decide.
bool IniSnapshot::isReadable(QStringView line) const {
    // A UTF-16 unit takes one byte in the file at least and three at most.
    if (line.size() > kMaxLineBytes)
        return false;
    if (m_readAsSingleByte || line.size() * 3 <= kMaxLineBytes)
        return true;
    return line.toUtf8().size() <= kMaxLineBytes;
}

void IniSnapshot::indexSections() {
    // m_keys is dropped too, because it is keyed by line numbers that an edit shifts.
    m_headers.clear();
    m_sectionIndex.clear();
    m_keys.clear();
    for (qsizetype i = 0; i < m_lines.size(); ++i) {
        const QStringView line = lineAt(i);
        if (!isReadable(line))
            continue;
        if (const auto name = sectionName(line)) {
            m_sectionIndex.append({foldedHash(*name), m_headers.size()});
            m_headers.append(i);
        }
    }
    sortIndex(m_sectionIndex);
}

qsizetype IniSnapshot::findSectionNumber(QStringView section) const {
    return firstNamed(m_sectionIndex, section,
                      [this](qsizetype number) { return *sectionName(lineAt(m_headers[number])); });
}

std::optional<IniSnapshot::SectionRange> IniSnapshot::findSection(const QString& section) const {
    const qsizetype number = findSectionNumber(section);
    if (number < 0)
        return std::nullopt;
    const qsizetype next = number + 1;
    return SectionRange{m_headers[number] + 1,
                        next < m_headers.size() ? m_headers[next] : m_lines.size()};
}

qsizetype IniSnapshot::findKey(const QString& section, const QString& key) const {
    const auto range = findSection(section);
    if (!range)
        return -1;
    auto keys = m_keys.find(range->begin);
    if (keys == m_keys.end()) {
        NameIndex index;
        for (qsizetype i = range->begin; i < range->end; ++i) {
            const QStringView line = lineAt(i);
            if (!isReadable(line))
                continue;
            if (const auto name = keyName(line))
                index.append({foldedHash(*name), i});
        }
        sortIndex(index);
        keys = m_keys.insert(range->begin, index);
    }
    return firstNamed(*keys, key, [this](qsizetype line) { return *keyName(lineAt(line)); });
}

bool IniSnapshot::lookup(const QString& section, const QString& key, QString* value) const {
    const qsizetype at = findKey(section, key);
    if (at < 0)
        return false;
    *value = valueOf(lineAt(at));
    return true;
}

QString IniSnapshot::readString(const QString& section, const QString& key,
                                const QString& defaultValue) const {
    QString value;
    return lookup(section, key, &value) ? value : defaultValue;
}

int IniSnapshot::readInt(const QString& section, const QString& key, int defaultValue) const {
    QString text;
    int value = defaultValue;
    if (lookup(section, key, &text) && IniFile::ParseInt(text, &value))
        return value;
    return defaultValue;
}

bool IniSnapshot::readBool(const QString& section, const QString& key, bool defaultValue) const {
    // Goes through readInt: "0" is false, any other number is true, and text such as "yes" gives
    // the default.
    return readInt(section, key, defaultValue ? 1 : 0) != 0;
}

QDate IniSnapshot::readDate(const QString& section, const QString& key,
                            const QDate& defaultValue) const {
    const QString text = readString(section, key).trimmed();
    if (text.isEmpty())
        return defaultValue;
    // Tries the ISO form that FormatDate writes, then the system locale's short form. A missing,
    // empty or unparsable value gives the default.
    QDate date = QDate::fromString(text, Qt::ISODate);
    if (!date.isValid())
        date = QLocale::system().toDate(text, QLocale::ShortFormat);
    return date.isValid() ? date : defaultValue;
}

QStringList IniSnapshot::sectionKeys(const QString& section) const {
    // Unlike lookups, this lists every key line, duplicates included.
    QStringList keys;
    const auto range = findSection(section);
    if (!range)
        return keys;
    for (qsizetype i = range->begin; i < range->end; ++i) {
        const QStringView line = lineAt(i);
        if (!isReadable(line))
            continue;
        if (const auto key = keyName(line))
            keys << key->toString();
    }
    return keys;
}

bool IniSnapshot::hasSection(const QString& section) const {
    return findSection(section).has_value();
}

void IniSnapshot::setString(const QString& section, const QString& key, const QString& value) {
    const auto range = findSection(section);
    if (!range) {
        // A new section goes at the end, after one blank line unless the file is empty or already
        // ends in a blank line.
        if (!m_lines.isEmpty() && !lineAt(m_lines.size() - 1).trimmed().isEmpty())
            m_lines.append(appendText(QString()));
        m_lines.append(appendText(u'[' + section + u']'));
        m_lines.append(appendText(key + u'=' + value));
    } else if (const qsizetype at = findKey(section, key); at >= 0) {
        // The key keeps its spelling from the file, and the line is rewritten as key=value, so its
        // old spacing is lost.
        m_lines[at] = appendText(keyName(lineAt(at))->toString() + u'=' + value);
    } else {
        // A new key goes after the section's last non-blank line, so the blank lines before the
        // next header stay there.
        qsizetype insertAt = range->end;
        while (insertAt > range->begin && lineAt(insertAt - 1).trimmed().isEmpty()) --insertAt;
        m_lines.insert(insertAt, appendText(key + u'=' + value));
    }
    indexSections();
}

bool IniSnapshot::removeKey(const QString& section, const QString& key) {
    const qsizetype at = findKey(section, key);
    if (at < 0)
        return false;
    // Only the first line of that key is removed; a later duplicate then becomes the one read.
    m_lines.removeAt(at);
    indexSections();
    return true;
}

bool IniSnapshot::removeSection(const QString& section) {
    const auto range = findSection(section);
    if (!range)
        return false;
    // Removes the header and its whole range, comments and blank lines included.
    m_lines.remove(range->begin - 1, range->end - range->begin + 1);
    indexSections();
    return true;
}

QByteArray IniSnapshot::toBytes() const {
    // The file stays single-byte only if it was read that way and every line still fits
    // Windows-1252. Otherwise the whole file becomes UTF-8, with a byte order mark only if it had
    // one.
    bool singleByte = m_readAsSingleByte;
    for (qsizetype i = 0; singleByte && i < m_lines.size(); ++i)
        singleByte = Windows1252::CanEncode(lineAt(i));
    QByteArray bytes;
    bytes.reserve(m_text.size() + 2 * m_lines.size() + kUtf8ByteOrderMark.size());
    if (m_byteOrderMark)
        bytes += kUtf8ByteOrderMark;
    for (qsizetype i = 0; i < m_lines.size(); ++i) {
        const QStringView line = lineAt(i);
        bytes += singleByte ? Windows1252::Encode(line) : line.toUtf8();
        // Every line, the last one included, ends with CR LF, whatever ending it had before.
        bytes += "\r\n";
    }
    return bytes;
}
