/*
 * Writes the document-wide RTF page settings from the root frame's format. It writes the four
 * margins in twips and a page background shape whose fill is a colour, a picture, or both.
 * MarginsOf computes margins and WriteMargins emits them as \margl, \margt, \margr and \margb.
 * WriteBackground takes the colour from the frame's brush or an editor property, and the picture
 * through DocumentStream. It writes nothing when neither exists.
 */
#include "formats/RtfPage.h"

#include <QBrush>
#include <QColor>
#include <QTextDocument>
#include <QTextFrame>

#include "documents/DocumentStream.h"
#include "formats/RtfFormats.h"
#include "formats/RtfOutput.h"
#include "formats/RtfPictureWriter.h"

namespace {

// Where the editor keeps the background picture's position and the colour under it.
constexpr int kBackgroundPosition = QTextFormat::UserProperty + 20;
constexpr int kBackgroundColor = QTextFormat::UserProperty + 21;
constexpr int kTiledWithText = 3;  // the positions: 1 stretched, 2 fixed tiles, 3 tiles, 4 centred
constexpr int kFixedTiles = 2;

// One shape property as {\sp{\sn name}{\sv value}}; raw() suffices because the braces delimit
// every word.
void property(RtfOutput& out, const char* name, qint64 value) {
    out.raw("{\\sp{\\sn ");
    out.raw(name);
    out.raw("}{\\sv ");
    out.raw(QByteArray::number(value).constData());
    out.raw("}}");
}

}  // namespace

namespace RtfPage {

Margins MarginsOf(const QTextDocument& doc) {
    const QTextFrameFormat root = doc.rootFrame()->frameFormat();
    const double screen = doc.documentMargin();
    // A margin equal to documentMargin is the screen margin Qt keeps by default, so it is written
    // as kDefaultMargin. Adding 1 to both sides keeps qFuzzyCompare usable when both are zero.
    auto side = [&](double margin) {
        return qFuzzyCompare(margin + 1, screen + 1) ? kDefaultMargin : RtfFormats::Twips(margin);
    };
    return {side(root.leftMargin()), side(root.topMargin()), side(root.rightMargin()),
            side(root.bottomMargin())};
}

void WriteMargins(RtfOutput& out, const Margins& margins) {
    out.control("margl", margins.left);
    out.control("margt", margins.top);
    out.control("margr", margins.right);
    out.control("margb", margins.bottom);
}

void WriteBackground(RtfOutput& out, const QTextDocument& doc) {
    const QTextFrameFormat root = doc.rootFrame()->frameFormat();
    QColor color;
    // A solid brush takes precedence; otherwise the editor's stored colour is used, else the
    // colour stays invalid.
    if (root.background().style() == Qt::SolidPattern)
        color = root.background().color();
    else if (root.hasProperty(kBackgroundColor))
        color = root.colorProperty(kBackgroundColor);
    const QString pictureName = root.stringProperty(QTextFormat::BackgroundImageUrl);
    const int position = root.intProperty(kBackgroundPosition);
    // A picture is read only when it has a name and a positive position.
    const QByteArray picture = pictureName.isEmpty() || position <= 0
                                   ? QByteArray()
                                   : DocumentStream::PictureBytes(doc, pictureName);
    // With neither a colour nor a picture there is no background group and no \viewbksp.
    if (!color.isValid() && picture.isEmpty())
        return;
    out.control("viewbksp", 1);
    out.raw("{\\*\\background{\\shp{\\*\\shpinst\\shpleft0\\shptop0\\shpright0\\shpbottom0");
    out.raw("\\shpfhdr0\\shpbxmargin\\shpbymargin\\shpwr0\\shpwrk0\\shpfblwtxt1\\shpz0");
    property(out, "shapeType", 1);
    if (color.isValid())
        property(out, "fillColor", color.red() + color.green() * 256 + color.blue() * 65536);
    if (!picture.isEmpty()) {
        // 2 tiles the picture, 3 stretches it over the page.
        const bool tiled = position == kTiledWithText || position == kFixedTiles;
        // Positions 2 and 3 both tile; stretched, centred and any other positive position stretch.
        property(out, "fillType", tiled ? 2 : 3);
        out.raw("{\\sp{\\sn fillBlip}{\\sv ");
        // The picture is written inside the fillBlip value, with an empty size.
        RtfPictureWriter::Write(out, picture, QSizeF());
        out.raw("}}");
    }
    property(out, "fFilled", 1);
    property(out, "fLine", 0);
    property(out, "fBackground", 1);
    // Closes shpinst, shp and the background destination.
    out.raw("}}}\r\n");
}

}  // namespace RtfPage
