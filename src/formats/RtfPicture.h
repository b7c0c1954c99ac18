#pragma once

#include <QByteArray>
#include <QSize>

// A picture of an RTF \pict group: its kind, its size settings and its data, and the bytes a
// document keeps for it.
struct RtfPicture {
    enum class Kind { Unknown, Png, Jpeg, Dib, Bitmap, Metafile };

    Kind kind = Kind::Unknown;
    int widthPixels = 0, heightPixels = 0;  // \picw \pich (pixels for bitmaps)
    int goalWidth = 0, goalHeight = 0;      // \picwgoal \pichgoal, twips
    int scaleX = 100, scaleY = 100;         // \picscalex \picscaley, percent
    int bitsPerPixel = 1;                   // \wbitmap: \wbmbitspixel
    int planes = 1;                         // \wbitmap: \wbmplanes
    int bytesPerLine = 0;                   // \wbitmap: \wbmwidthbytes
    QByteArray data;                        // from hex digits or \bin
    bool pendingNibble = false;             // an odd hex digit waits for its partner
    int nibble = 0;

    void addHex(QByteArrayView text);

    // The bytes a document keeps: PNG and JPEG as they are (when they really are such a
    // picture of a sane size), bitmaps decoded and encoded as PNG; empty for what cannot be
    // shown. suffix receives "png" or "jpg".
    QByteArray documentBytes(QByteArray* suffix, QSize* pixels) const;

    // The size to show in pixels (96 per inch); empty for the picture's own size.
    QSize shownSize(QSize pixels) const;

    // Pictures larger than this (in pixels) are not read.
    static constexpr qint64 kMaxPixels = 64LL * 1024 * 1024;
};
