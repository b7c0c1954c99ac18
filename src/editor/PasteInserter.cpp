/*
 * Inserts pasted data at a cursor in one chosen paste format. insert dispatches to a reader for
 * that format, which returns Inserted, Refused for damaged, unreadable or oversized data, or
 * Passed when RTF could not be read. Rich content is first loaded into a separate
 * SelfContainedDocument. Its pictures are then carried into the target under names that do not
 * clash, and it is inserted as a fragment. Each change to the target goes through edit, which
 * replaces the selection in one undo step.
 */
#include "editor/PasteInserter.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QPalette>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <exception>
#include <functional>

#include "documents/DocumentStream.h"
#include "documents/SelfContainedDocument.h"
#include "editor/DocumentPictures.h"
#include "editor/LinkFollower.h"
#include "formats/DocumentLimitError.h"
#include "formats/DocumentLimits.h"

namespace {

// A name for pasted picture bytes: the same bytes pasted twice share one picture.
QString pastedPictureName(const QByteArray& bytes, const QString& suffix) {
    // Only the first 12 of the 40 hex digits are kept; identical bytes always give identical
    // names.
    const QByteArray digest = QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex();
    return QStringLiteral("pasted-") + QString::fromLatin1(digest.left(12)) + QLatin1Char('.') +
           suffix;
}

// Renames pictures in doc, old name to new.
void renamePictures(QTextDocument& doc, const QHash<QString, QString>& renamed) {
    if (renamed.isEmpty())
        return;
    // Cursors and formats are collected first and applied after the walk, since changing formats
    // during it would change the fragments being iterated.
    QList<QPair<QTextCursor, QTextImageFormat>> changes;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            QTextImageFormat format = fragment.charFormat().toImageFormat();
            if (!fragment.charFormat().isImageFormat() || !renamed.contains(format.name()))
                continue;
            format.setName(renamed.value(format.name()));
            QTextCursor span(&doc);
            span.setPosition(fragment.position());
            // The span covers the whole fragment, so every character in it gets the new name.
            span.setPosition(fragment.position() + fragment.length(), QTextCursor::KeepAnchor);
            changes.append({span, format});
        }
    // Each cursor still spans its picture, since renaming changes formats but no positions.
    for (auto& [span, format] : changes) span.setCharFormat(format);
}

// The bytes a pasted document carries for its picture name: kept bytes, or those written into
// a data: address. Nothing else is followed, so pasted content never makes the editor read a
// local file.
QByteArray carriedBytes(QTextDocument& source, const QString& name) {
    const QByteArray kept = DocumentPictures::KeptBytesOf(source, name);
    // Empty bytes mean neither the kept pictures nor a data: address held the picture; the caller
    // then leaves it uncarried.
    return kept.isEmpty() ? SelfContainedDocument::CarriedBytes(QUrl(name)) : kept;
}

// Gives the pictures of a pasted document to target; false when one of them cannot be read or
// is too large. A picture named by a local file address is never loaded: it is renamed so
// that it shows as missing. Names already taken in target by other bytes are changed.
bool carryPictures(QTextDocument& source, QTextDocument& target) {
    QHash<QString, QString> renamed;
    QList<QPair<QString, QByteArray>> carried;
    // One unreadable picture refuses the whole paste before anything is added to target, because
    // adding happens only in the second loop.
    for (const QString& name : DocumentPictures::NamesIn(source)) {
        const QByteArray bytes = carriedBytes(source, name);
        if (!bytes.isEmpty() && !DocumentPictures::Readable(bytes))
            return false;
        if (!bytes.isEmpty())
            carried.append({name, bytes});
        else if (QUrl(name).isLocalFile())
            renamed.insert(name, QStringLiteral("missing:") + QUrl(name).fileName());
    }
    for (const auto& [name, bytes] : carried) {
        // A data: address is replaced by a content-based name with the picture's format as suffix;
        // other names are asked for as they are.
        const QString wanted = name.startsWith(QLatin1String("data:"), Qt::CaseInsensitive)
                                   ? pastedPictureName(bytes, DocumentPictures::FormatOf(bytes))
                                   : name;
        // Add returns the name actually used; a rename is recorded only when that differs from the
        // source's name.
        const QString added = DocumentPictures::Add(target, wanted, bytes);
        if (added != name)
            renamed.insert(name, added);
    }
    // Renamed in the source before insertContent builds the fragment, so the inserted text refers
    // to the names target now holds.
    renamePictures(source, renamed);
    return true;
}

bool linkable(const QUrl& url) {
    static const QStringList schemes = {QStringLiteral("http"), QStringLiteral("https"),
                                        QStringLiteral("ftp"), QStringLiteral("mailto")};
    // Only these schemes become live links; insertLinks pastes any other, file: included, as plain
    // text.
    return url.isValid() && schemes.contains(url.scheme().toLower());
}

// A pasted page nested deeper, or a text of more lines, than any document holds would freeze
// the window for minutes in Qt's importer: refused like a damaged payload.
bool beyondLimits(const std::function<void()>& check) {
    try {
        check();
        return false;
    } catch (const DocumentLimitError&) {
        return true;
    }
}

}  // namespace

PasteInserter::PasteInserter(QTextCursor cursor, RtfReader rtfReader)
    : m_cursor(std::move(cursor)),
      m_document(*m_cursor.document()),
      m_rtfReader(std::move(rtfReader)) {}

PasteInserter::Result PasteInserter::insert(const QMimeData& source, PasteFormat format) {
    switch (format) {
        case PasteFormat::Document:
            return insertDocument(source.data(PasteFormats::DocumentMimeType()));
        case PasteFormat::Rtf:
            return insertRtf(source.data(PasteFormats::RtfMimeType(source)));
        case PasteFormat::Html:
            return insertHtml(source.html());
        case PasteFormat::Picture: {
            const QString type = PasteFormats::PictureMimeType(source);
            if (!type.isEmpty())
                return insertEncodedPicture(source.data(type), type);
            // Without an encoded picture type, the decoded image the mime data holds is used.
            return insertPicture(qvariant_cast<QImage>(source.imageData()));
        }
        case PasteFormat::Urls:
            // Links always count as inserted, even for an empty list.
            insertLinks(source.urls());
            return Result::Inserted;
        case PasteFormat::UnicodeText:
            // Decoded as UTF-8, as the mime type declares.
            return insertText(QString::fromUtf8(source.data(PasteFormats::UnicodeTextMimeType())));
        case PasteFormat::PlainText:
            return insertText(source.text());
    }
    // Reached only for a value outside the enumeration.
    return Result::Refused;
}

void PasteInserter::edit(const std::function<void(QTextCursor&)>& edit) {
    m_cursor.beginEditBlock();
    // The selection is removed inside the same edit block, so replacing and inserting undo
    // together.
    m_cursor.removeSelectedText();
    edit(m_cursor);
    m_cursor.endEditBlock();
}

PasteInserter::Result PasteInserter::insertDocument(const QByteArray& stream) {
    SelfContainedDocument pasted;
    try {
        // Any exception from a damaged stream refuses the paste; nothing has touched the target
        // yet.
        DocumentStream::Load(stream, pasted);
    } catch (const std::exception&) {
        return Result::Refused;
    }
    return insertContent(pasted);
}

PasteInserter::Result PasteInserter::insertHtml(const QString& html) {
    // The limit check runs before setHtml, so an oversized page never reaches Qt's HTML importer.
    if (html.isEmpty() || beyondLimits([&] { DocumentLimits::CheckPage(html); }))
        return Result::Refused;
    SelfContainedDocument pasted;
    pasted.setHtml(html);
    return insertContent(pasted);
}

PasteInserter::Result PasteInserter::insertContent(QTextDocument& pasted) {
    if (!carryPictures(pasted, m_document))
        return Result::Refused;
    // Built after carryPictures renamed the pasted document's pictures, so the fragment carries
    // the target's names.
    const QTextDocumentFragment fragment(&pasted);
    edit([&](QTextCursor& cursor) {
        const QTextBlock start = cursor.block();
        // A length of 1 is the paragraph separator alone: the caret sat in an empty paragraph.
        const bool startEmpty = start.length() == 1;
        cursor.insertFragment(fragment);
        // That paragraph may stay empty ahead of the pasted content, e.g. when the content begins
        // with a table; it is then removed.
        if (startEmpty)
            RemoveEmptyBlockAt(cursor, start.position());
    });
    return Result::Inserted;
}

void PasteInserter::RemoveEmptyBlockAt(QTextCursor cursor, int position) {
    const QTextBlock block = cursor.document()->findBlock(position);
    const QTextBlock next = block.next();
    // Nothing is removed unless the block is still empty and another block follows, so the
    // document's last block always stays.
    if (block.length() != 1 || !next.isValid())
        return;
    cursor.setPosition(position);
    // Deleting the separator joins the empty block to the next. That happens only when both lie
    // directly in the root frame, outside any table.
    if (cursor.currentTable() || cursor.currentFrame() != next.document()->rootFrame())
        return;
    QTextCursor following(next);
    if (following.currentTable() || following.currentFrame() != cursor.currentFrame())
        return;
    cursor.deleteChar();
}

PasteInserter::Result PasteInserter::insertRtf(const QByteArray& rtf) {
    // No reader, or no data, gives Passed rather than Refused, as does a reader that returns
    // false.
    if (!m_rtfReader || rtf.isEmpty())
        return Result::Passed;
    // Read into a document of its own first, so a reader that gives up leaves no trace.
    SelfContainedDocument pasted;
    QTextCursor cursor(&pasted);
    if (!m_rtfReader(rtf, cursor))
        return Result::Passed;
    return insertContent(pasted);
}

PasteInserter::Result PasteInserter::insertEncodedPicture(const QByteArray& bytes,
                                                          const QString& mimeType) {
    if (!DocumentPictures::Readable(bytes))
        return Result::Refused;
    // The format read from the bytes comes first; the mime subtype, e.g. png from image/png, is
    // the fallback.
    QString suffix = DocumentPictures::FormatOf(bytes);
    if (suffix.isEmpty())
        suffix = mimeType.section(QLatin1Char('/'), 1);
    const QString name = DocumentPictures::Add(m_document, pastedPictureName(bytes, suffix), bytes);
    insertPictureNamed(name);
    return Result::Inserted;
}

PasteInserter::Result PasteInserter::insertPicture(const QImage& image) {
    // Checked before encoding, so an oversized image is never written out.
    if (!DocumentPictures::WithinLimits(image))
        return Result::Refused;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // A decoded image is stored re-encoded as PNG bytes and named after them.
    if (!image.save(&buffer, "PNG"))
        return Result::Refused;
    const QString name =
        DocumentPictures::Add(m_document, pastedPictureName(bytes, QStringLiteral("png")), bytes);
    insertPictureNamed(name);
    return Result::Inserted;
}

void PasteInserter::insertPictureNamed(const QString& name) {
    QTextImageFormat picture;
    picture.setName(name);
    edit([&](QTextCursor& cursor) { cursor.insertImage(picture); });
}

PasteInserter::Result PasteInserter::insertText(QString text) {
    // CRLF is replaced first, so "a\r\nb" gives one line break, not two.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // An object mark without its object would be an empty picture.
    text.remove(QChar::ObjectReplacementCharacter);
    // Text left empty by the cleaning, e.g. only object marks, is refused.
    if (text.isEmpty() || beyondLimits([&] { DocumentLimits::CheckText(text); }))
        return Result::Refused;
    edit([&](QTextCursor& cursor) { cursor.insertText(text); });
    return Result::Inserted;
}

void PasteInserter::insertLinks(const QList<QUrl>& urls) {
    edit([&](QTextCursor& cursor) {
        // The format at the caret after the selection is removed is the base for both plain text
        // and links.
        const QTextCharFormat plain = cursor.charFormat();
        for (qsizetype i = 0; i < urls.size(); ++i) {
            // Example: two URLs give link, space, link; the plain space keeps the two links apart.
            if (i > 0)
                cursor.insertText(QStringLiteral(" "), plain);
            // A target and its text never hold a line break.
            const QString text = LinkFollower::CleanTarget(urls[i].toString());
            if (!linkable(urls[i])) {
                cursor.insertText(text, plain);
                continue;
            }
            QTextCharFormat link = plain;
            link.setAnchor(true);
            // The target keeps the fully encoded form, while the shown text uses QUrl's default
            // readable form.
            link.setAnchorHref(LinkFollower::CleanTarget(urls[i].toString(QUrl::FullyEncoded)));
            link.setFontUnderline(true);
            // The link colour comes from the application palette at the time of pasting.
            link.setForeground(QGuiApplication::palette().link());
            cursor.insertText(text, link);
        }
        // Text typed next does not continue the link.
        cursor.setCharFormat(plain);
    });
}
