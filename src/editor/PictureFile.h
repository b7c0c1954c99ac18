#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>
#include <optional>

class QTextDocument;

// A picture file read for the document: its original bytes, checked to be a picture Qt can
// decode and of a size the editor can hold, before anything is decoded in full.
class PictureFile {
public:
    // Pictures of this many pixels on a side, or of more than kMaxPixels in all, are refused.
    static constexpr int kMaxSide = 30000;
    static constexpr qint64 kMaxPixels = 100LL * 1000 * 1000;
    static constexpr qint64 kMaxFileBytes = 256LL * 1024 * 1024;

    // The picture in the file, or nullopt when it cannot be read, is empty, not a picture,
    // damaged or too large.
    static std::optional<PictureFile> Read(const QString& path);

    const QByteArray& bytes() const { return m_bytes; }
    QSize size() const { return m_size; }
    // The file name extension for its format ("png", "jpg", ...).
    QString suffix() const { return m_suffix; }

    // Adds the bytes to doc under a name no picture of doc uses yet; returns the name.
    QString addTo(QTextDocument& doc, const QString& stem) const;

    // The picture the document holds under name, decoded; null when it has none of that name.
    static QImage FromDocument(const QTextDocument& doc, const QString& name);

    // The file dialog filter for the picture formats Qt reads.
    static QString FileFilter(const QString& caption);

private:
    QByteArray m_bytes;
    QSize m_size;
    QString m_suffix;
};
