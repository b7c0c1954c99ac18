#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <stdexcept>

#include "config/IniSnapshot.h"

// A write to the settings file that could not be carried out (file locked, folder read-only,
// disk full); the file is then as it was before. what() is the reason as the system gives it.
class IniWriteError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One INI file with the Windows private-profile rules: section and key names match without
// regard to case, the first of two equal sections or keys wins, a write replaces the value in
// place or appends the key to its section or the section to the file. Every call reads the file
// afresh (snapshot() reads it once for many keys); every write replaces the whole file
// atomically so a crash or a full disk never leaves half a file. How the file's text is read
// and written back is IniSnapshot's.
class IniFile {
public:
    explicit IniFile(const QString& path) : m_path(path) {}

    const QString& path() const { return m_path; }
    bool exists() const;
    // failure (when given): why a file that is there could not be read (IniSnapshot::Read).
    IniSnapshot snapshot(QString* failure = nullptr) const;

    QString readString(const QString& section, const QString& key,
                       const QString& defaultValue = QString()) const;
    // Decimal, or hexadecimal with "$" or "0x"; a missing key, a text that is no number and a
    // number that does not fit an int read as the default.
    int readInt(const QString& section, const QString& key, int defaultValue) const;
    bool readBool(const QString& section, const QString& key, bool defaultValue) const;
    QDate readDate(const QString& section, const QString& key, const QDate& defaultValue) const;
    // Key names of a section in file order.
    QStringList sectionKeys(const QString& section) const;
    bool hasSection(const QString& section) const;

    void writeString(const QString& section, const QString& key, const QString& value);
    void writeInt(const QString& section, const QString& key, int value);
    void writeBool(const QString& section, const QString& key, bool value);
    void writeDate(const QString& section, const QString& key, const QDate& value);
    void deleteKey(const QString& section, const QString& key);
    void eraseSection(const QString& section);

    static QString Unquote(const QString& value);
    static QString FormatDate(const QDate& date);
    // Parses the way readInt does; false when the text holds no number that fits an int.
    static bool ParseInt(const QString& text, int* value);

private:
    IniSnapshot readForUpdate() const;
    void writeBytes(const QByteArray& bytes);

    QString m_path;
};
