/*
 * Wraps one settings-file path. Each read loads a fresh IniSnapshot and asks it. Each write loads
 * the file for update, edits the snapshot and replaces the whole file through QSaveFile. A missing
 * file reads as empty and is created by a write; a file that exists but cannot be read makes a
 * write throw instead of being replaced. ParseInt holds the number parsing every integer reader
 * uses.
 */
#include "config/IniFile.h"

#include <QFileInfo>
#include <QSaveFile>

namespace {

// ASCII digits only, plus a to f and A to F in base 16.
bool isDigit(QChar c, int base) {
    if (c >= u'0' && c <= u'9')
        return true;
    return base == 16 && ((c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F'));
}

}  // namespace

QString IniFile::Unquote(const QString& value) {
    // Like the system's profile reader, one pair of surrounding quotes is dropped, which is
    // also how a value keeps leading or trailing blanks.
    if (value.size() >= 2 &&
        (value.front() == QLatin1Char('"') || value.front() == QLatin1Char('\'')) &&
        value.back() == value.front())
        return value.mid(1, value.size() - 2);
    // Anything else comes back as it is, including a lone quote and a mismatched pair such as "a'.
    return value;
}

bool IniFile::exists() const {
    return QFileInfo::exists(m_path);
}

// A missing or unreadable file gives an empty snapshot, so every read through it yields its
// default.
IniSnapshot IniFile::snapshot(QString* failure) const {
    return IniSnapshot::Read(m_path, failure);
}

IniSnapshot IniFile::readForUpdate() const {
    QString failure;
    std::optional<IniSnapshot> content = IniSnapshot::ReadForUpdate(m_path, &failure);
    // Throwing here stops the write before a file that exists but could not be read is
    // overwritten.
    if (!content)
        throw IniWriteError(failure.toStdString());
    return *content;
}

void IniFile::writeBytes(const QByteArray& bytes) {
    QSaveFile file(m_path);
    if (!file.open(QIODevice::WriteOnly))
        throw IniWriteError(file.errorString().toStdString());
    // commit() does not notice a buffer whose flush failed (a full disk) and would put the
    // short file in place of the old one: the flush is made and checked here first.
    if (file.write(bytes) != bytes.size() || !file.flush() ||
        file.error() != QFileDevice::NoError || !file.commit()) {
        // The reason is taken before cancelWriting, which discards the temporary file and leaves
        // the old one in place.
        const QString reason = file.errorString();
        file.cancelWriting();
        throw IniWriteError(reason.toStdString());
    }
}

QString IniFile::readString(const QString& section, const QString& key,
                            const QString& defaultValue) const {
    return snapshot().readString(section, key, defaultValue);
}

// For "-$80000000", the sign sets negative and "$" sets base 16; the magnitude 2147483648 equals
// the negative limit and gives INT_MIN. "2147483648" fails. So do "$", "- 5" (a blank after the
// sign), "0x-5" and trailing text such as "12abc".
bool IniFile::ParseInt(const QString& text, int* value) {
    QStringView t = QStringView(text).trimmed();
    bool negative = false;
    if (!t.isEmpty() && (t.front() == u'-' || t.front() == u'+')) {
        negative = t.front() == u'-';
        t = t.sliced(1);
    }
    int base = 10;
    if (t.startsWith(u'$')) {
        base = 16;
        t = t.sliced(1);
    } else if (t.startsWith(u"0x", Qt::CaseInsensitive)) {
        base = 16;
        t = t.sliced(2);
    }
    // Digits only from here; a number beyond an int is no number, rather than one wrapped round
    // into another value.
    if (t.isEmpty() || !isDigit(t.front(), base))
        return false;
    bool ok = false;
    const qulonglong magnitude = t.toULongLong(&ok, base);
    const qulonglong limit = negative ? 2147483648ULL : 2147483647ULL;
    if (!ok || magnitude > limit)
        return false;
    *value = static_cast<int>(negative ? -static_cast<qlonglong>(magnitude)
                                       : static_cast<qlonglong>(magnitude));
    return true;
}

int IniFile::readInt(const QString& section, const QString& key, int defaultValue) const {
    return snapshot().readInt(section, key, defaultValue);
}

bool IniFile::readBool(const QString& section, const QString& key, bool defaultValue) const {
    return snapshot().readBool(section, key, defaultValue);
}

QString IniFile::FormatDate(const QDate& date) {
    return date.toString(Qt::ISODate);
}

QDate IniFile::readDate(const QString& section, const QString& key,
                        const QDate& defaultValue) const {
    return snapshot().readDate(section, key, defaultValue);
}

QStringList IniFile::sectionKeys(const QString& section) const {
    return snapshot().sectionKeys(section);
}

bool IniFile::hasSection(const QString& section) const {
    return snapshot().hasSection(section);
}

void IniFile::writeString(const QString& section, const QString& key, const QString& value) {
    IniSnapshot content = readForUpdate();
    content.setString(section, key, value);
    writeBytes(content.toBytes());
}

void IniFile::writeInt(const QString& section, const QString& key, int value) {
    writeString(section, key, QString::number(value));
}

void IniFile::writeBool(const QString& section, const QString& key, bool value) {
    // Stored as "1" or "0"; readBool takes any nonzero number as true.
    writeString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void IniFile::writeDate(const QString& section, const QString& key, const QDate& value) {
    writeString(section, key, FormatDate(value));
}

void IniFile::deleteKey(const QString& section, const QString& key) {
    IniSnapshot content = readForUpdate();
    // Nothing is written when the key is not there, so a missing file stays missing.
    if (content.removeKey(section, key))
        writeBytes(content.toBytes());
}

void IniFile::eraseSection(const QString& section) {
    IniSnapshot content = readForUpdate();
    if (content.removeSection(section))
        writeBytes(content.toBytes());
}
