#pragma once

#include <QColor>
#include <QImage>
#include <QString>
#include <QTextFormat>

class QTextDocument;

// The document's background, kept in the root frame's format: a colour and an optional
// picture (by the name of the document's picture resource) with its position. A colour alone
// and a picture tiled with the text are the frame's background brush, which Qt draws and
// prints; a picture stretched, centred or tiled fixed to the window is drawn by the editor
// (BackgroundPainter) from the picture's name and position, the colour then kept beside them.
class QPainter;
class QRect;

struct DocumentBackground {
    enum class Position { None, Stretched, FixedTiles, Tiles, Centered };
    // Root frame format property holding the position of the picture (an int).
    static constexpr int PositionProperty = QTextFormat::UserProperty + 20;
    // The colour under a picture whose brush is the picture or that the editor draws (a QColor).
    static constexpr int ColorProperty = QTextFormat::UserProperty + 21;

    QColor color;  // invalid: no colour of its own
    QString pictureName;
    Position position = Position::None;

    static DocumentBackground Of(const QTextDocument& doc);
    // The picture decoded from the document's resource; null when there is none.
    QImage picture(const QTextDocument& doc) const;
    // Sets the background as one undo step.
    void applyTo(QTextDocument& doc) const;
    bool hasPicture() const { return !pictureName.isEmpty() && position != Position::None; }
    // True when the editor, not the document's layout, draws the picture.
    bool drawnByEditor() const { return hasPicture() && position != Position::Tiles; }
    // Draws the colour and the decoded picture into area as the position says, for the
    // positions the editor draws itself (not the tiles that scroll with the text).
    void paintUnderText(QPainter& painter, const QRect& area, const QImage& picture) const;

    bool operator==(const DocumentBackground&) const = default;
};
