#pragma once

#include <QByteArray>
#include <QSize>

class RtfOutput;

// A picture embedded in RTF: PNG and JPEG bytes as they are, any other readable picture
// converted to PNG.
namespace RtfPictureWriter {

// {\pict\pngblip (or \jpegblip)\picw\pich\picwgoal\pichgoal <hex>}; shown is the size on the
// page in pixels of 1/96 inch, each side <= 0 taken from the picture (the other kept in
// proportion). False, with nothing written, when the bytes are no picture.
bool Write(RtfOutput& out, const QByteArray& bytes, QSizeF shown);

}  // namespace RtfPictureWriter
