#include "editor/DocumentBackground.h"

#include <QBrush>
#include <QImage>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QUrl>

namespace {

bool tiled(DocumentBackground::Position position) {
    return position == DocumentBackground::Position::Tiles ||
           position == DocumentBackground::Position::FixedTiles;
}

QImage pictureOf(const QTextDocument& doc, const QString& name) {
    const QVariant resource = doc.resource(QTextDocument::ImageResource, QUrl(name));
    if (resource.typeId() == QMetaType::QImage)
        return resource.value<QImage>();
    return QImage::fromData(resource.toByteArray());
}

}  // namespace

DocumentBackground DocumentBackground::of(const QTextDocument& doc) {
    const QTextFrameFormat format = doc.rootFrame()->frameFormat();
    DocumentBackground background;
    background.pictureName = format.stringProperty(QTextFormat::BackgroundImageUrl);
    if (!background.pictureName.isEmpty())
        background.position = Position(format.intProperty(PositionProperty));
    const QBrush brush = format.background();
    if (brush.style() == Qt::SolidPattern)
        background.color = brush.color();
    else if (format.hasProperty(ColorProperty))
        background.color = format.colorProperty(ColorProperty);
    return background;
}

void DocumentBackground::applyTo(QTextDocument& doc) const {
    QTextFrameFormat format = doc.rootFrame()->frameFormat();
    format.clearProperty(QTextFormat::BackgroundBrush);
    format.clearProperty(QTextFormat::BackgroundImageUrl);
    format.clearProperty(PositionProperty);
    format.clearProperty(ColorProperty);
    const bool picture = !pictureName.isEmpty() && position != Position::None;
    QBrush brush;
    if (picture && tiled(position)) {
        brush.setTextureImage(pictureOf(doc, pictureName));
        if (color.isValid())
            format.setProperty(ColorProperty, color);
    } else if (color.isValid()) {
        brush = QBrush(color);
    }
    if (brush.style() != Qt::NoBrush)
        format.setBackground(brush);
    if (picture) {
        format.setProperty(QTextFormat::BackgroundImageUrl, pictureName);
        format.setProperty(PositionProperty, int(position));
    }
    QTextCursor edit(&doc);
    edit.beginEditBlock();
    doc.rootFrame()->setFrameFormat(format);
    edit.endEditBlock();
}
