#include "snapshots/DocumentSnapshot.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QScrollBar>
#include <QTextDocument>
#include <QTextEdit>
#include <QtMath>

#include "editor/CopyForDrawing.h"
#include "editor/DocumentBackground.h"

namespace {

// The parts of the background the editor draws under the text itself (see BackgroundPainter),
// drawn here for the whole picture instead of the window.
void paintEditorBackground(QPainter& painter, const QTextDocument& doc, const QRect& area) {
    const DocumentBackground background = DocumentBackground::Of(doc);
    if (!background.drawnByEditor())
        return;
    const QImage picture = background.picture(doc);
    if (picture.isNull())
        return;
    background.paintUnderText(painter, area, picture);
}

}  // namespace

QImage TakeDocumentSnapshot(QTextEdit& editor) {
    editor.horizontalScrollBar()->setValue(editor.horizontalScrollBar()->minimum());
    editor.verticalScrollBar()->setValue(editor.verticalScrollBar()->minimum());
    QTextDocument& doc = *editor.document();
    // Asking for the size finishes the layout still to be done.
    const QSizeF size = doc.documentLayout()->documentSize();
    QImage picture(qCeil(size.width()), qCeil(size.height()), QImage::Format_RGB16);
    if (picture.isNull())
        return picture;
    picture.fill(editor.viewport()->palette().color(editor.viewport()->backgroundRole()));
    QPainter painter(&picture);
    paintEditorBackground(painter, doc, picture.rect());
    // The document as it prints, laid out as wide as on screen: the spelling marks of the
    // screen are left out.
    const std::unique_ptr<QTextDocument> drawn = CopyForDrawing(doc);
    drawn->setPageSize(doc.pageSize());
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette = editor.palette();
    context.clip = picture.rect();
    drawn->documentLayout()->draw(&painter, context);
    return picture;
}
