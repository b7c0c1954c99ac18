/*
 * Reads and writes a document's background, kept on the root frame's format, and paints it under
 * the text. Of turns the frame properties into a colour, a picture name and a position; applyTo
 * writes them back as one undo step; paintUnderText draws the kinds of position that the layout
 * itself does not draw.
 */
#include "editor/DocumentBackground.h"

#include <QBrush>
#include <QImage>
#include <QPainter>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>

#include "editor/PictureFile.h"

namespace {

constexpr int kLastPosition = int(DocumentBackground::Position::Centered);

}  // namespace

DocumentBackground DocumentBackground::Of(const QTextDocument& doc) {
    const QTextFrameFormat format = doc.rootFrame()->frameFormat();
    DocumentBackground background;
    background.pictureName = format.stringProperty(QTextFormat::BackgroundImageUrl);
    // A position is taken only with a picture name, and only if it lies between 1 and Centered's
    // value; other stored numbers keep the default.
    const int position = format.intProperty(PositionProperty);
    if (!background.pictureName.isEmpty() && position > 0 && position <= kLastPosition)
        background.position = Position(position);
    // A solid brush is the colour; otherwise the colour is read from its own property, which
    // applyTo writes when a picture is set.
    const QBrush brush = format.background();
    if (brush.style() == Qt::SolidPattern)
        background.color = brush.color();
    else if (format.hasProperty(ColorProperty))
        background.color = format.colorProperty(ColorProperty);
    return background;
}

void DocumentBackground::applyTo(QTextDocument& doc) const {
    QTextFrameFormat format = doc.rootFrame()->frameFormat();
    // All four properties are cleared first, so values from a former setting do not linger.
    for (int property : {int(QTextFormat::BackgroundBrush), int(QTextFormat::BackgroundImageUrl),
                         PositionProperty, ColorProperty})
        format.clearProperty(property);
    if (hasPicture()) {
        format.setProperty(QTextFormat::BackgroundImageUrl, pictureName);
        format.setProperty(PositionProperty, int(position));
        if (color.isValid())
            format.setProperty(ColorProperty, color);
        // Tiles are handed to the layout as a brush of the picture, so they scroll with the text.
        if (position == Position::Tiles)
            format.setBackground(QBrush(picture(doc)));
    } else if (color.isValid()) {
        format.setBackground(QBrush(color));
    }
    // The edit block makes the new frame format a single undo step.
    QTextCursor edit(&doc);
    edit.beginEditBlock();
    doc.rootFrame()->setFrameFormat(format);
    edit.endEditBlock();
}

QImage DocumentBackground::picture(const QTextDocument& doc) const {
    return PictureFile::FromDocument(doc, pictureName);
}

void DocumentBackground::paintUnderText(QPainter& painter, const QRect& area,
                                        const QImage& picture) const {
    // The colour fills the area first, so transparent parts of the picture show it.
    if (color.isValid())
        painter.fillRect(area, color);
    switch (position) {
        case Position::Stretched:
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            painter.drawImage(area, picture);
            break;
        // A 100×50 picture in an 800×600 area gets its centre moved to (399, 299), which puts its
        // top left at (350, 275).
        case Position::Centered: {
            QRect placed(QPoint(0, 0), picture.size());
            placed.moveCenter(area.center());
            painter.drawImage(placed, picture);
            break;
        }
        case Position::FixedTiles:
            // The brush pattern starts at the viewport's origin, so the tiles stay put while the
            // text scrolls.
            painter.fillRect(area, QBrush(picture));
            break;
        case Position::None:
        // Nothing is drawn here for these: the layout draws Tiles itself through the frame's
        // brush.
        case Position::Tiles:
            break;
    }
}
