#pragma once

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// The content of one INI file as it was when it was read, with the Windows private-profile
// rules: section and key names match without regard to case, the first of two equal sections
// or keys wins. Any number of keys are read from one snapshot for the cost of one file read.
//
// A file that is not valid UTF-8 is a legacy single-byte file: it is read as Windows-1252 and
// written back in that code page, so every line the program does not change keeps its bytes
// (a value the code page cannot hold turns the whole file into UTF-8 instead of losing it).
// A line longer than kMaxLineBytes is neither a section nor a key: it is kept as it stands and
// never read, so a damaged file cannot make a read slow or large.
class IniSnapshot {
public:
    static constexpr qsizetype kMaxLineBytes = 64 * 1024;
    // A larger file is not read at all.
    static constexpr qint64 kMaxFileBytes = qint64(256) << 20;

    // An empty file.
    IniSnapshot();
    explicit IniSnapshot(const QByteArray& bytes);

    // The file as it is now; a missing or unreadable file reads as empty. Only a regular file
    // is read (RegularFile): a FIFO or a device in its place reads as empty, with the reason
    // in failure (when given), as does any other file that is there but cannot be read.
    static IniSnapshot Read(const QString& path, QString* failure = nullptr);
    // The file as it is now, to be changed and written back: empty when the file is missing,
    // nullopt (with the reason) when it is there but cannot be read whole or is no regular
    // file.
    static std::optional<IniSnapshot> ReadForUpdate(const QString& path, QString* failure);

    QString readString(const QString& section, const QString& key,
                       const QString& defaultValue = QString()) const;
    // See IniFile::readInt.
    int readInt(const QString& section, const QString& key, int defaultValue) const;
    bool readBool(const QString& section, const QString& key, bool defaultValue) const;
    QDate readDate(const QString& section, const QString& key, const QDate& defaultValue) const;
    // Key names of a section in file order.
    QStringList sectionKeys(const QString& section) const;
    bool hasSection(const QString& section) const;

    // Changes in memory, by the rules IniFile's writes describe. The removals return false when
    // there was nothing to remove.
    void setString(const QString& section, const QString& key, const QString& value);
    bool removeKey(const QString& section, const QString& key);
    bool removeSection(const QString& section);

    // The file to write: every line ends in CR LF; a byte-order mark read stays.
    QByteArray toBytes() const;

private:
    // A line of the file: a stretch of m_text (changed and new lines are appended to it).
    struct Line {
        qsizetype start = 0;
        qsizetype size = 0;
    };
    struct SectionRange {
        qsizetype begin = -1;  // the first line after the header
        qsizetype end = -1;    // the next header or the end of the file
    };
    // Names by a hash of their case-folded text, sorted by hash and then by position, so the
    // first of equal names is met first; equal hashes are told apart by comparing the names.
    struct NameEntry {
        size_t hash;
        qsizetype at;
    };
    using NameIndex = QList<NameEntry>;

    QStringView lineAt(qsizetype i) const;
    Line appendText(const QString& text);
    bool isReadable(QStringView line) const;
    void indexSections();
    // The number of the first section of that name among m_headers; -1 when there is none.
    qsizetype findSectionNumber(QStringView section) const;
    std::optional<SectionRange> findSection(const QString& section) const;
    qsizetype findKey(const QString& section, const QString& key) const;
    bool lookup(const QString& section, const QString& key, QString* value) const;

    QString m_text;
    QList<Line> m_lines;
    bool m_readAsSingleByte = false;  // not UTF-8: read, and written back, as Windows-1252
    bool m_byteOrderMark = false;
    // The lines of all section headers in file order, and the sections by name.
    QList<qsizetype> m_headers;
    NameIndex m_sectionIndex;
    // The key lines of a section (by its first line), made when the section is first read.
    mutable QHash<qsizetype, NameIndex> m_keys;
};
