#pragma once

#include "formats/RtfKeywords.h"

struct RtfPicture;

// The words of a picture (\pict): its kind, its size and the layout of a bitmap's data.
class RtfPictureWords : public RtfWordHandlers {
public:
    // picture: the picture being read, which the words describe.
    explicit RtfPictureWords(RtfPicture& picture) : m_picture(picture) {}

    void kind(const RtfWord& word);          // \pngblip, \jpegblip, ...: value the RtfPicture::Kind
    void width(const RtfWord& word);         // \picw
    void height(const RtfWord& word);        // \pich
    void goalWidth(const RtfWord& word);     // \picwgoal
    void goalHeight(const RtfWord& word);    // \pichgoal
    void scaleX(const RtfWord& word);        // \picscalex
    void scaleY(const RtfWord& word);        // \picscaley
    void bitsPerPixel(const RtfWord& word);  // \wbmbitspixel
    void planes(const RtfWord& word);        // \wbmplanes
    void bytesPerLine(const RtfWord& word);  // \wbmwidthbytes

private:
    RtfPicture& m_picture;
};
