#pragma once

#include <QColor>
#include <QString>
#include <QTextFormat>

class QTextDocument;

// The document's background, kept in the root frame's format: a colour and an optional
// picture (by the name of the document's picture resource) with its position. Tiled pictures
// are the frame's texture brush, which Qt draws; the other positions are kept for the document
// and drawn in the colour alone.
struct DocumentBackground {
    enum class Position { None, Stretched, FixedTiles, Tiles, Centered };
    // Root frame format property holding the position of the picture (an int).
    static constexpr int PositionProperty = QTextFormat::UserProperty + 20;
    // The colour under a tiled picture, whose brush is the picture (a QColor).
    static constexpr int ColorProperty = QTextFormat::UserProperty + 21;

    QColor color;  // invalid: no colour of its own
    QString pictureName;
    Position position = Position::None;

    static DocumentBackground of(const QTextDocument& doc);
    // Sets the background as one undo step.
    void applyTo(QTextDocument& doc) const;

    bool operator==(const DocumentBackground&) const = default;
};
