/*
 * Puts a copied selection on the clipboard or into a drag, making most formats only on request.
 * The constructor keeps a document fragment of the selection, the document's default font, the
 * bytes of the pictures in it and its plain text. formats lists what can be offered, and
 * retrieveData builds the document stream, RTF or HTML on the first request for it and caches the
 * result in mutable members. The document stream and the RTF both come from selectionDocument,
 * which rebuilds the selection as a document of its own with its pictures' bytes added back.
 */
#include "editor/SelectionMimeData.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include "documents/DocumentStream.h"
#include "documents/SelfContainedDocument.h"
#include "editor/DocumentPictures.h"
#include "editor/PasteFormats.h"
#include "editor/PasteInserter.h"
#include "formats/RtfWriter.h"

namespace {

// The names of the pictures between start and end.
QSet<QString> picturesBetween(const QTextDocument& doc, int start, int end) {
    QSet<QString> names;
    for (QTextBlock block = doc.findBlock(start); block.isValid() && block.position() < end;
         block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            // A fragment counts when any part of it lies in [start, end): with start 5 and end 6,
            // a fragment at 4 of length 2 is kept, one at 6 is skipped.
            if (fragment.position() >= end || fragment.position() + fragment.length() <= start)
                continue;
            if (fragment.charFormat().isImageFormat())
                names.insert(fragment.charFormat().toImageFormat().name());
        }
    return names;
}

// The picture's name when the selection is exactly one picture, else the empty text.
QString lonePicture(const QTextCursor& selection) {
    // Only a selection of exactly one character can be a lone picture.
    if (selection.selectionEnd() - selection.selectionStart() != 1)
        return {};
    // A cursor's charFormat is that of the character before its position, so the cursor is put at
    // the selection's end to read the one selected character.
    QTextCursor end(selection);
    end.setPosition(selection.selectionEnd());
    const QTextCharFormat format = end.charFormat();
    return format.isImageFormat() ? format.toImageFormat().name() : QString();
}

}  // namespace

SelectionMimeData* SelectionMimeData::Create(const QTextCursor& selection) {
    // The caller gets null, not an empty data object, when nothing is selected.
    return selection.hasSelection() ? new SelectionMimeData(selection) : nullptr;
}

SelectionMimeData::SelectionMimeData(const QTextCursor& selection)
    : m_fragment(selection.selection()), m_defaultFont(selection.document()->defaultFont()) {
    const QTextDocument& doc = *selection.document();
    // The bytes are taken now: the document may change before the data is asked for.
    for (const QString& name :
         picturesBetween(doc, selection.selectionStart(), selection.selectionEnd())) {
        const QByteArray bytes = DocumentPictures::BytesOf(doc, name);
        // Pictures whose bytes come back empty are left out of m_pictures.
        if (!bytes.isEmpty())
            m_pictures.insert(name, bytes);
    }
    m_text = m_fragment.toPlainText();
    // Picture placeholders are dropped, so a selection of pictures alone has empty text and offers
    // no text formats.
    m_text.remove(QChar::ObjectReplacementCharacter);
    const QString picture = lonePicture(selection);
    if (!picture.isEmpty()) {
        m_pictureBytes = m_pictures.value(picture);
        const QString format = DocumentPictures::FormatOf(m_pictureBytes);
        // When the picture's format cannot be told, m_pictureType stays empty and no picture
        // format is offered.
        if (!format.isEmpty())
            m_pictureType = QStringLiteral("image/") + format;
    }
}

QStringList SelectionMimeData::formats() const {
    QStringList types = {PasteFormats::DocumentMimeType(), QStringLiteral("text/rtf"),
                         QStringLiteral("application/rtf"), QStringLiteral("text/html")};
    if (!m_pictureType.isEmpty())
        types << m_pictureType;
    if (!m_text.isEmpty())
        types << PasteFormats::UnicodeTextMimeType() << QStringLiteral("text/plain");
    return types;
}

QVariant SelectionMimeData::retrieveData(const QString& type, QMetaType preferred) const {
    // Types not listed by formats, such as a picture type when the selection is no lone picture,
    // give an empty variant.
    if (!formats().contains(type))
        return {};
    if (type == PasteFormats::DocumentMimeType())
        return documentStream();
    if (type == QLatin1String("text/rtf") || type == QLatin1String("application/rtf")) {
        // The RTF is written once and reused for both RTF types; an empty result is written again
        // on the next request.
        if (m_rtf.isEmpty())
            m_rtf = RtfWriter::Write(*selectionDocument());
        return m_rtf;
    }
    if (type == QLatin1String("text/html")) {
        if (m_html.isEmpty())
            m_html = m_fragment.toHtml();
        return m_html;
    }
    if (type == m_pictureType)
        return m_pictureBytes;
    if (type == PasteFormats::UnicodeTextMimeType())
        return m_text.toUtf8();
    // Plain text comes as UTF-8 bytes or as a string, whichever the caller prefers.
    return preferred.id() == QMetaType::QByteArray ? QVariant(m_text.toUtf8()) : QVariant(m_text);
}

QByteArray SelectionMimeData::documentStream() const {
    if (m_stream.isEmpty())
        m_stream = DocumentStream::Save(*selectionDocument());
    return m_stream;
}

std::unique_ptr<QTextDocument> SelectionMimeData::selectionDocument() const {
    auto copy = std::make_unique<SelfContainedDocument>();
    copy->setDefaultFont(m_defaultFont);
    QTextCursor cursor(copy.get());
    cursor.insertFragment(m_fragment);
    // Drops an empty paragraph at the start of the copy after the fragment is inserted.
    PasteInserter::RemoveEmptyBlockAt(cursor, 0);
    // The pictures' bytes are added after the text, under the names the fragment's image formats
    // refer to.
    for (auto it = m_pictures.cbegin(); it != m_pictures.cend(); ++it)
        DocumentStream::AddPicture(*copy, it.key(), it.value());
    return copy;
}
