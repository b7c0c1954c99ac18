#include "config/IniSnapshot.h"

#include <QFile>
#include <QLocale>
#include <QStringDecoder>

#include "config/IniFile.h"
#include "config/Windows1252.h"

namespace {

const QByteArrayView kUtf8ByteOrderMark("\xEF\xBB\xBF");

// A section header: "[name]" after blanks; the name (possibly empty) or nullopt.
std::optional<QStringView> sectionName(QStringView line) {
    const QStringView t = line.trimmed();
    if (t.size() < 2 || t.front() != u'[')
        return std::nullopt;
    const qsizetype close = t.indexOf(u']');
    if (close < 0)
        return std::nullopt;
    return t.mid(1, close - 1).trimmed();
}

// The key of a "key=value" line; nullopt for lines that are no key line (comments, garbage).
std::optional<QStringView> keyName(QStringView line) {
    const qsizetype eq = line.indexOf(u'=');
    if (eq <= 0)
        return std::nullopt;
    const QStringView key = line.left(eq).trimmed();
    if (key.isEmpty() || key.front() == u';')
        return std::nullopt;
    return key;
}

QString valueOf(QStringView line) {
    return IniFile::unquote(line.mid(line.indexOf(u'=') + 1).trimmed().toString());
}

QString folded(QStringView name) {
    return name.toString().toCaseFolded();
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
    QString text = utf8.decode(data);
    if (utf8.hasError()) {
        text = Windows1252::Decode(bytes);
        m_windows1252 = true;
        m_byteOrderMark = false;
    }
    // CR LF, LF and a lone CR each end a line; a last line may lack its end.
    qsizetype start = 0;
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = text[i];
        if (c != u'\n' && c != u'\r')
            continue;
        m_lines << text.mid(start, i - start);
        if (c == u'\r' && i + 1 < size && text[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    if (start < size)
        m_lines << text.mid(start);
    indexSections();
}

IniSnapshot IniSnapshot::Read(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return IniSnapshot(file.readAll());
}

std::optional<IniSnapshot> IniSnapshot::ReadForUpdate(const QString& path, QString* failure) {
    QFile file(path);
    if (!file.exists())
        return IniSnapshot();
    // What cannot be read must not be replaced by the little a write would put in its place.
    if (file.open(QIODevice::ReadOnly)) {
        const QByteArray bytes = file.readAll();
        if (file.error() == QFileDevice::NoError)
            return IniSnapshot(bytes);
    }
    *failure = file.errorString();
    return std::nullopt;
}

bool IniSnapshot::isReadable(QStringView line) const {
    // A UTF-16 unit takes one byte in the file at least and three at most.
    if (line.size() > kMaxLineBytes)
        return false;
    if (m_windows1252 || line.size() * 3 <= kMaxLineBytes)
        return true;
    return line.toUtf8().size() <= kMaxLineBytes;
}

void IniSnapshot::indexSections() {
    m_sections.clear();
    m_keys.clear();
    QString open;  // the section whose end is still to be found; null when none
    for (qsizetype i = 0; i < m_lines.size(); ++i) {
        if (!isReadable(m_lines[i]))
            continue;
        const auto name = sectionName(m_lines[i]);
        if (!name)
            continue;
        if (!open.isNull())
            m_sections[open].end = i;
        open = folded(*name);
        if (m_sections.contains(open))
            open = QString();  // a later section of the same name is never read
        else
            m_sections.insert(open, {i + 1, m_lines.size()});
    }
}

const QHash<QString, qsizetype>& IniSnapshot::keyLines(const QString& foldedSection,
                                                       const SectionRange& range) const {
    auto it = m_keys.find(foldedSection);
    if (it != m_keys.end())
        return *it;
    QHash<QString, qsizetype> keys;
    for (qsizetype i = range.begin; i < range.end; ++i) {
        if (!isReadable(m_lines[i]))
            continue;
        if (const auto key = keyName(m_lines[i])) {
            const QString name = folded(*key);
            if (!keys.contains(name))  // the first of two equal keys wins
                keys.insert(name, i);
        }
    }
    return *m_keys.insert(foldedSection, keys);
}

std::optional<IniSnapshot::SectionRange> IniSnapshot::findSection(const QString& section) const {
    const auto it = m_sections.constFind(section.toCaseFolded());
    if (it == m_sections.constEnd())
        return std::nullopt;
    return *it;
}

qsizetype IniSnapshot::findKey(const QString& section, const QString& key) const {
    const auto range = findSection(section);
    if (!range)
        return -1;
    return keyLines(section.toCaseFolded(), *range).value(key.toCaseFolded(), -1);
}

bool IniSnapshot::lookup(const QString& section, const QString& key, QString* value) const {
    const qsizetype at = findKey(section, key);
    if (at < 0)
        return false;
    *value = valueOf(m_lines[at]);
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
    if (lookup(section, key, &text) && IniFile::parseInt(text, &value))
        return value;
    return defaultValue;
}

bool IniSnapshot::readBool(const QString& section, const QString& key, bool defaultValue) const {
    return readInt(section, key, defaultValue ? 1 : 0) != 0;
}

QDate IniSnapshot::readDate(const QString& section, const QString& key,
                            const QDate& defaultValue) const {
    const QString text = readString(section, key).trimmed();
    if (text.isEmpty())
        return defaultValue;
    QDate date = QDate::fromString(text, Qt::ISODate);
    if (!date.isValid())
        date = QLocale::system().toDate(text, QLocale::ShortFormat);
    return date.isValid() ? date : defaultValue;
}

QStringList IniSnapshot::sectionKeys(const QString& section) const {
    QStringList keys;
    const auto range = findSection(section);
    if (!range)
        return keys;
    for (qsizetype i = range->begin; i < range->end; ++i) {
        if (!isReadable(m_lines[i]))
            continue;
        if (const auto key = keyName(m_lines[i]))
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
        if (!m_lines.isEmpty() && !m_lines.back().trimmed().isEmpty())
            m_lines << QString();
        m_lines << u'[' + section + u']';
        m_lines << key + u'=' + value;
    } else if (const qsizetype at = findKey(section, key); at >= 0) {
        m_lines[at] = keyName(m_lines[at])->toString() + u'=' + value;
    } else {
        qsizetype insertAt = range->end;
        while (insertAt > range->begin && m_lines[insertAt - 1].trimmed().isEmpty()) --insertAt;
        m_lines.insert(insertAt, key + u'=' + value);
    }
    indexSections();
}

bool IniSnapshot::removeKey(const QString& section, const QString& key) {
    const qsizetype at = findKey(section, key);
    if (at < 0)
        return false;
    m_lines.removeAt(at);
    indexSections();
    return true;
}

bool IniSnapshot::removeSection(const QString& section) {
    const auto range = findSection(section);
    if (!range)
        return false;
    m_lines.remove(range->begin - 1, range->end - range->begin + 1);
    indexSections();
    return true;
}

QByteArray IniSnapshot::toBytes() const {
    bool singleByte = m_windows1252;
    for (qsizetype i = 0; singleByte && i < m_lines.size(); ++i)
        singleByte = Windows1252::CanEncode(m_lines[i]);
    QByteArray bytes;
    if (m_byteOrderMark)
        bytes += kUtf8ByteOrderMark;
    for (const QString& line : m_lines) {
        bytes += singleByte ? Windows1252::Encode(line) : line.toUtf8();
        bytes += "\r\n";
    }
    return bytes;
}
