#include "editor/SelectionMimeData.h"

#include <QMimeData>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>

#include "documents/DocumentStream.h"
#include "editor/DocumentPictures.h"
#include "editor/PasteFormats.h"
#include "editor/PasteInserter.h"

namespace {

QByteArray documentStreamOf(const QTextDocumentFragment& fragment, const QTextDocument& from) {
    QTextDocument copy;
    copy.setDefaultFont(from.defaultFont());
    QTextCursor cursor(&copy);
    cursor.insertFragment(fragment);
    PasteInserter::removeEmptyBlockAt(cursor, 0);
    for (const QString& name : DocumentPictures::namesIn(copy)) {
        const QByteArray bytes = DocumentPictures::bytesOf(from, name);
        if (!bytes.isEmpty())
            DocumentStream::AddPicture(copy, name, bytes);
    }
    return DocumentStream::Save(copy);
}

// The picture's name when the selection is exactly one picture, else the empty text.
QString lonePicture(const QTextCursor& selection) {
    if (selection.selectionEnd() - selection.selectionStart() != 1)
        return {};
    QTextCursor end(selection);
    end.setPosition(selection.selectionEnd());
    const QTextCharFormat format = end.charFormat();
    return format.isImageFormat() ? format.toImageFormat().name() : QString();
}

}  // namespace

QMimeData* SelectionMimeData::create(const QTextCursor& selection) {
    if (!selection.hasSelection())
        return nullptr;
    const QTextDocument& doc = *selection.document();
    const QTextDocumentFragment fragment = selection.selection();
    auto* data = new QMimeData;
    data->setData(PasteFormats::documentMimeType(), documentStreamOf(fragment, doc));
    data->setHtml(fragment.toHtml());
    QString text = fragment.toPlainText();
    text.remove(QChar::ObjectReplacementCharacter);
    if (!text.isEmpty()) {
        data->setText(text);
        data->setData(PasteFormats::unicodeTextMimeType(), text.toUtf8());
    }
    const QString picture = lonePicture(selection);
    if (!picture.isEmpty()) {
        const QByteArray bytes = DocumentPictures::bytesOf(doc, picture);
        const QString format = DocumentPictures::formatOf(bytes);
        if (!format.isEmpty())
            data->setData(QStringLiteral("image/") + format, bytes);
    }
    return data;
}
