#pragma once

#include <QByteArray>
#include <QString>

#include "documents/BodyCodec.h"

class QTextDocument;

// The document stream: Folionest's own complete serialization of a QTextDocument, the N bytes
// inside a document body (BodyCodec) and the content of an .fdoc file.
//
// Layout (all integers little-endian):
//
//   header   8 bytes magic "FNDOC\r\n\x1a", u16 major version, u16 minor version (now 1.0)
//   records  u32 type, u32 payload length, payload; until the end of the stream
//
//   record 1 (PlainText, always first): the document's plain text, UTF-8. Paragraphs (and the
//            cells and frames that start new paragraphs) are separated by "\n"; a line
//            separator (U+2028) appears as "\n" and a no-break space as " ", like
//            QTextDocument::toPlainText(); a picture is U+FFFC; a lone surrogate is U+FFFD.
//            The search reads only this record (PlainTextOfBody).
//   record 2 (Document): the formatted document (see DocumentRecordWriter.h): document
//            properties (title), the table of distinct formats (every property, FormatCodec),
//            the lists, the root frame's format and the tree of blocks, tables and frames,
//            whose text runs are spans of record 1's text.
//   record 3 (Picture), one per picture the document refers to, in order of first use:
//            name (varint length + UTF-8), then the picture's bytes as they were given.
//   record 4 (TextStyles), when the document has a table of text styles (TextStylesProperty):
//            a varint count, then each style's character format (FormatCodec), by number.
//
// A reader skips records of types it does not know. A stream whose major version is higher
// than this build's is refused; a higher minor version is read as far as it is understood.
// Everything read is checked against the bytes present before anything is built, and hostile
// values are refused (see DocumentRecordReader for the limits on tables and nesting, and
// FormatCodec for measures), so a damaged stream is an error and never a crash.
//
// Document-level settings: page margins are the root frame format's left, top, right and
// bottom margins (QTextFrameFormat::setLeftMargin ... on doc.rootFrame()); the background is
// the root frame format's background brush. Both are stored with the root frame's format.
// Hyperlinks are char formats with AnchorHref; bookmarks are char formats with AnchorName
// (QTextCharFormat::setAnchorNames, setAnchor(true)) and the bookmark tag in property
// ItemTags::BookmarkTagProperty (QTextFormat::UserProperty + 1, a QString).
//
// Pictures: the bytes of a picture named N are, in this order, the document's resource N when
// it is still a QByteArray, else the bytes kept in the document's dynamic property
// PictureBytesProperty (a QVariantHash name -> QByteArray; Load fills it, AddPicture adds to
// it) for the case that QTextDocument replaced the resource by a decoded image, else the
// resource's QImage/QPixmap encoded as PNG. A picture with none of these is not written.
//
// Protected nodes. The body (Node.OLE) and every stored attachment (Access.Data) of a node whose
// PassWord holds the key form (NodeKeyWrap.h: the node's 32-byte data key wrapped under Argon2id
// of the password) are sealed (SealedContent.h); the values of every other node are stored
// plain, as above. A sealed value is
//
//   header   8 bytes magic "FNSEAL\r\n", u16 major version, u16 minor version (now 1.0), then
//            the 24-byte header of a libsodium secretstream (XChaCha20-Poly1305) under the
//            node's data key
//   chunks   the plain value (the body container: length and zlib stream) cut into chunks of
//            65536 bytes, each encrypted as one message of the stream (17 bytes longer); the
//            last chunk, 0 to 65535 bytes, carries the stream's FINAL tag. The first chunk's
//            associated data is the 12 bytes of magic and version.
//
// A value that fails authentication in any chunk, misses its FINAL chunk or has a size the
// chunks cannot make is damaged, never read in part. Captions, the tree's shape, attachment
// names and linked attachments' paths are not sealed.
namespace DocumentStream {

// A stream that is damaged, not a document, or of a newer major version.
class DocumentStreamError : public BodyError {
public:
    using BodyError::BodyError;
};

inline constexpr quint16 MajorVersion = 1;
inline constexpr quint16 MinorVersion = 0;
inline constexpr char Magic[] = "FNDOC\r\n\x1a";  // 8 bytes without the terminating zero
inline constexpr qsizetype HeaderSize = 12;
inline constexpr qsizetype RecordHeaderSize = 8;

enum RecordType : quint32 {
    PlainTextRecord = 1,
    DocumentRecord = 2,
    PictureRecord = 3,
    TextStylesRecord = 4,
};

// Dynamic property of a QTextDocument holding the original bytes of its pictures.
inline constexpr char PictureBytesProperty[] = "folionestPictureBytes";
// Dynamic property of a QTextDocument holding its table of text styles: a QVariantList of
// QTextFormat (character formats), a style's number being its index. Load sets it from the stream,
// or removes it when the stream has none; Save writes it when it is there.
inline constexpr char TextStylesProperty[] = "folionestTextStyles";

QByteArray Save(const QTextDocument& doc);

// Replaces the whole content of doc: text, formats, root frame format (page margins,
// background), title, picture resources. The undo history is emptied and the document is
// left unmodified. Throws DocumentStreamError on a damaged or foreign stream, or one of a
// newer major version; doc is unchanged then.
void Load(const QByteArray& stream, QTextDocument& doc);

// The plain-text record of a stream.
QString PlainText(const QByteArray& stream);

// The plain-text record of a compressed body: inflates only the header and that record.
QString PlainTextOfBody(const QByteArray& body);

// The bytes Save stores for the picture named name (see Pictures above); empty when it has none.
QByteArray PictureBytes(const QTextDocument& doc, const QString& name);

// Adds a picture as a resource of doc under name, keeping its bytes for Save.
void AddPicture(QTextDocument& doc, const QString& name, const QByteArray& bytes);

}  // namespace DocumentStream
