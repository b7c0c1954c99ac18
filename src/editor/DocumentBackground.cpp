#include "editor/DocumentBackground.h"

#include <QBrush>
#include <QImage>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>

#include "editor/PictureFile.h"

namespace {

constexpr int kLastPosition = int(DocumentBackground::Position::Centered);

}  // namespace

DocumentBackground DocumentBackground::of(const QTextDocument& doc) {
    const QTextFrameFormat format = doc.rootFrame()->frameFormat();
    DocumentBackground background;
    background.pictureName = format.stringProperty(QTextFormat::BackgroundImageUrl);
    const int position = format.intProperty(PositionProperty);
    if (!background.pictureName.isEmpty() && position > 0 && position <= kLastPosition)
        background.position = Position(position);
    const QBrush brush = format.background();
    if (brush.style() == Qt::SolidPattern)
        background.color = brush.color();
    else if (format.hasProperty(ColorProperty))
        background.color = format.colorProperty(ColorProperty);
    return background;
}

void DocumentBackground::applyTo(QTextDocument& doc) const {
    QTextFrameFormat format = doc.rootFrame()->frameFormat();
    for (int property : {int(QTextFormat::BackgroundBrush), int(QTextFormat::BackgroundImageUrl),
                         PositionProperty, ColorProperty})
        format.clearProperty(property);
    if (hasPicture()) {
        format.setProperty(QTextFormat::BackgroundImageUrl, pictureName);
        format.setProperty(PositionProperty, int(position));
        if (color.isValid())
            format.setProperty(ColorProperty, color);
        if (position == Position::Tiles)
            format.setBackground(QBrush(picture(doc)));
    } else if (color.isValid()) {
        format.setBackground(QBrush(color));
    }
    QTextCursor edit(&doc);
    edit.beginEditBlock();
    doc.rootFrame()->setFrameFormat(format);
    edit.endEditBlock();
}

QImage DocumentBackground::picture(const QTextDocument& doc) const {
    return PictureFile::fromDocument(doc, pictureName);
}
