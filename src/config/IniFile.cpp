#include "config/IniFile.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSaveFile>

namespace {

// A section header: "[name]" after blanks; returns the name or a null string.
QString sectionName(const QString& line) {
    const QString t = line.trimmed();
    if (t.size() < 2 || t.front() != QLatin1Char('['))
        return {};
    const qsizetype close = t.indexOf(QLatin1Char(']'));
    if (close < 0)
        return {};
    return t.mid(1, close - 1).trimmed();
}

bool sameName(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Splits "key=value"; false for lines that are no key line (comments, garbage).
bool splitKeyLine(const QString& line, QString* key, QString* value) {
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    if (eq <= 0)
        return false;
    const QString k = line.left(eq).trimmed();
    if (k.isEmpty() || k.front() == QLatin1Char(';'))
        return false;
    *key = k;
    if (value) {
        *value = IniFile::unquote(line.mid(eq + 1).trimmed());
    }
    return true;
}

// Index range [begin, end) of the body of the first section with this name; begin = -1 if none.
void findSection(const QStringList& lines, const QString& section, qsizetype* begin,
                 qsizetype* end) {
    *begin = -1;
    *end = lines.size();
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString name = sectionName(lines[i]);
        if (name.isNull())
            continue;
        if (*begin >= 0) {
            *end = i;
            return;
        }
        if (sameName(name, section))
            *begin = i + 1;
    }
}

qsizetype findKey(const QStringList& lines, qsizetype begin, qsizetype end, const QString& key) {
    QString k;
    for (qsizetype i = begin; i < end; ++i)
        if (splitKeyLine(lines[i], &k, nullptr) && sameName(k, key))
            return i;
    return -1;
}

}  // namespace

QString IniFile::unquote(const QString& value) {
    // Like the system's profile reader, one pair of surrounding quotes is dropped, which is
    // also how a value keeps leading or trailing blanks.
    if (value.size() >= 2 &&
        (value.front() == QLatin1Char('"') || value.front() == QLatin1Char('\'')) &&
        value.back() == value.front())
        return value.mid(1, value.size() - 2);
    return value;
}

bool IniFile::exists() const {
    return QFileInfo::exists(m_path);
}

QStringList IniFile::readLines() const {
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QString text = QString::fromUtf8(file.readAll());
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList lines = text.split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.back().isEmpty())
        lines.removeLast();
    return lines;
}

void IniFile::writeLines(const QStringList& lines) {
    QSaveFile file(m_path);
    if (!file.open(QIODevice::WriteOnly))
        throw IniWriteError(file.errorString().toStdString());
    QByteArray data;
    for (const QString& line : lines) {
        data += line.toUtf8();
        data += "\r\n";
    }
    if (file.write(data) != data.size() || !file.commit())
        throw IniWriteError(file.errorString().toStdString());
}

bool IniFile::lookup(const QString& section, const QString& key, QString* value) const {
    const QStringList lines = readLines();
    qsizetype begin, end;
    findSection(lines, section, &begin, &end);
    if (begin < 0)
        return false;
    const qsizetype at = findKey(lines, begin, end, key);
    if (at < 0)
        return false;
    QString k;
    return splitKeyLine(lines[at], &k, value);
}

QString IniFile::readString(const QString& section, const QString& key,
                            const QString& defaultValue) const {
    QString value;
    return lookup(section, key, &value) ? value : defaultValue;
}

bool IniFile::parseInt(const QString& text, int* value) {
    QString t = text.trimmed();
    bool negative = false;
    if (t.startsWith(QLatin1Char('-')) || t.startsWith(QLatin1Char('+'))) {
        negative = t.front() == QLatin1Char('-');
        t.remove(0, 1);
    }
    int base = 10;
    if (t.startsWith(QLatin1Char('$'))) {
        base = 16;
        t.remove(0, 1);
    } else if (t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
        base = 16;
        t.remove(0, 2);
    }
    bool ok = false;
    const qlonglong n = t.toLongLong(&ok, base);
    if (!ok || t.isEmpty())
        return false;
    *value = static_cast<int>(negative ? -n : n);
    return true;
}

int IniFile::readInt(const QString& section, const QString& key, int defaultValue) const {
    QString text;
    int value = defaultValue;
    if (lookup(section, key, &text) && parseInt(text, &value))
        return value;
    return defaultValue;
}

bool IniFile::readBool(const QString& section, const QString& key, bool defaultValue) const {
    return readInt(section, key, defaultValue ? 1 : 0) != 0;
}

QString IniFile::formatDate(const QDate& date) {
    return date.toString(Qt::ISODate);
}

QDate IniFile::readDate(const QString& section, const QString& key,
                        const QDate& defaultValue) const {
    const QString text = readString(section, key).trimmed();
    if (text.isEmpty())
        return defaultValue;
    QDate date = QDate::fromString(text, Qt::ISODate);
    if (!date.isValid())
        date = QLocale::system().toDate(text, QLocale::ShortFormat);
    return date.isValid() ? date : defaultValue;
}

QStringList IniFile::sectionKeys(const QString& section) const {
    const QStringList lines = readLines();
    qsizetype begin, end;
    findSection(lines, section, &begin, &end);
    QStringList keys;
    if (begin < 0)
        return keys;
    QString k;
    for (qsizetype i = begin; i < end; ++i)
        if (splitKeyLine(lines[i], &k, nullptr))
            keys << k;
    return keys;
}

bool IniFile::hasSection(const QString& section) const {
    qsizetype begin, end;
    findSection(readLines(), section, &begin, &end);
    return begin >= 0;
}

void IniFile::writeString(const QString& section, const QString& key, const QString& value) {
    QStringList lines = readLines();
    qsizetype begin, end;
    findSection(lines, section, &begin, &end);
    if (begin < 0) {
        if (!lines.isEmpty() && !lines.back().trimmed().isEmpty())
            lines << QString();
        lines << QLatin1Char('[') + section + QLatin1Char(']');
        lines << key + QLatin1Char('=') + value;
    } else if (const qsizetype at = findKey(lines, begin, end, key); at >= 0) {
        QString existing;
        splitKeyLine(lines[at], &existing, nullptr);
        lines[at] = existing + QLatin1Char('=') + value;
    } else {
        qsizetype insertAt = end;
        while (insertAt > begin && lines[insertAt - 1].trimmed().isEmpty()) --insertAt;
        lines.insert(insertAt, key + QLatin1Char('=') + value);
    }
    writeLines(lines);
}

void IniFile::writeInt(const QString& section, const QString& key, int value) {
    writeString(section, key, QString::number(value));
}

void IniFile::writeBool(const QString& section, const QString& key, bool value) {
    writeString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void IniFile::writeDate(const QString& section, const QString& key, const QDate& value) {
    writeString(section, key, formatDate(value));
}

void IniFile::deleteKey(const QString& section, const QString& key) {
    QStringList lines = readLines();
    qsizetype begin, end;
    findSection(lines, section, &begin, &end);
    if (begin < 0)
        return;
    const qsizetype at = findKey(lines, begin, end, key);
    if (at < 0)
        return;
    lines.removeAt(at);
    writeLines(lines);
}

void IniFile::eraseSection(const QString& section) {
    QStringList lines = readLines();
    qsizetype begin, end;
    findSection(lines, section, &begin, &end);
    if (begin < 0)
        return;
    lines.remove(begin - 1, end - begin + 1);
    writeLines(lines);
}
