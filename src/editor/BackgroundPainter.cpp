/*
 * Paints the document's background picture on the editor's viewport before the viewport paints the
 * text. An event filter on the viewport catches each paint event, draws colour and picture through
 * DocumentBackground, and lets the event go on to the editor. The decoded picture is cached and
 * decoded again only when the document's resource for that name changes.
 */
#include "editor/BackgroundPainter.h"

#include <QEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTextDocument>
#include <QTextEdit>
#include <QUrl>

#include "editor/DocumentBackground.h"
#include "editor/PictureFile.h"

BackgroundPainter::BackgroundPainter(QTextEdit& editor)
    : QObject(&editor), m_editor(editor), m_viewport(editor.viewport()) {
    editor.viewport()->installEventFilter(this);
    // Scrolling moves the pixels already shown; a picture fixed to the window must not move.
    for (QScrollBar* bar : {editor.verticalScrollBar(), editor.horizontalScrollBar()})
        connect(bar, &QScrollBar::valueChanged, this, &BackgroundPainter::repaintFixedPicture);
}

void BackgroundPainter::repaintFixedPicture() {
    if (DocumentBackground::Of(*m_editor.document()).drawnByEditor())
        m_editor.viewport()->update();
}

// The viewport has its base colour by now; the text is painted over what is drawn here.
bool BackgroundPainter::eventFilter(QObject* watched, QEvent* event) {
    // Returning false lets the viewport go on painting, so the text lands on top of the picture.
    if (event->type() == QEvent::Paint && watched == m_viewport)
        paint();
    return false;
}

void BackgroundPainter::paint() {
    const QTextDocument& doc = *m_editor.document();
    const DocumentBackground background = DocumentBackground::Of(doc);
    if (!background.drawnByEditor())
        return;
    // No picture decoded means nothing is drawn, not even the background colour.
    const QImage picture = decoded(background.pictureName);
    if (picture.isNull())
        return;
    QPainter painter(m_editor.viewport());
    const QRect area = m_editor.viewport()->rect();
    background.paintUnderText(painter, area, picture);
}

QImage BackgroundPainter::decoded(const QString& name) {
    const QVariant resource =
        m_editor.document()->resource(QTextDocument::ImageResource, QUrl(name));
    // The same resource means the same type together with either the same byte buffer or an image
    // with the same cache key. Any other kind of resource, including none at all, counts as
    // changed and is decoded again.
    const bool same =
        resource.typeId() == m_cachedResource.typeId() &&
        (resource.typeId() == QMetaType::QByteArray
             ? resource.toByteArray().constData() == m_cachedResource.toByteArray().constData()
             : resource.typeId() == QMetaType::QImage &&
                   resource.value<QImage>().cacheKey() ==
                       m_cachedResource.value<QImage>().cacheKey());
    if (!same) {
        m_cachedResource = resource;
        m_cached = PictureFile::FromDocument(*m_editor.document(), name);
    }
    return m_cached;
}
