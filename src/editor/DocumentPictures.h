#pragma once

#include <QByteArray>
#include <QSet>
#include <QString>

class QImage;
class QTextDocument;

// The pictures of a document: their bytes, their names, and the check that outside bytes are a
// picture the editor can show.
class DocumentPictures {
public:
    // Pictures of more pixels than this, or this wide or high, are refused.
    static constexpr int kMaxSide = 30000;
    static constexpr qint64 kMaxPixels = 100'000'000;

    // The bytes of the picture named name, as the document stream would write them; empty when
    // the document has no such picture.
    static QByteArray BytesOf(const QTextDocument& doc, const QString& name);
    // The original bytes kept for the picture (see DocumentStream::PictureBytesProperty); never
    // loads anything.
    static QByteArray KeptBytesOf(const QTextDocument& doc, const QString& name);
    // The names of the pictures doc refers to.
    static QSet<QString> NamesIn(const QTextDocument& doc);
    // Adds bytes to doc as a picture and returns its name: name itself when doc has no picture
    // of that name or one of the same bytes, else a free name made from it.
    static QString Add(QTextDocument& doc, const QString& name, const QByteArray& bytes);
    // Whether bytes are an encoded picture that decodes within the size limits.
    static bool Readable(const QByteArray& bytes);
    // Whether a decoded picture is within the size limits.
    static bool WithinLimits(const QImage& image);
    // The lower-case format name of encoded picture bytes ("png", "jpeg" ...), or empty.
    static QString FormatOf(const QByteArray& bytes);
};
