/*
 * Each handler copies one picture control word of a \pict group into the RtfPicture given at
 * construction, so the picture's fields fill in as its words are read. Only the goal sizes are
 * clamped, to 0..RtfWord::kMaxTwips. Every other parameter is stored as written, and the kind is
 * taken from the word's value rather than its parameter.
 */
#include "formats/RtfPictureWords.h"

#include "formats/RtfPicture.h"

void RtfPictureWords::kind(const RtfWord& word) {
    m_picture.kind = RtfPicture::Kind(word.value);
}

void RtfPictureWords::width(const RtfWord& word) {
    m_picture.widthPixels = word.param;
}

void RtfPictureWords::height(const RtfWord& word) {
    m_picture.heightPixels = word.param;
}

void RtfPictureWords::goalWidth(const RtfWord& word) {
    m_picture.goalWidth = qBound(0, word.param, RtfWord::kMaxTwips);
}

void RtfPictureWords::goalHeight(const RtfWord& word) {
    m_picture.goalHeight = qBound(0, word.param, RtfWord::kMaxTwips);
}

void RtfPictureWords::scaleX(const RtfWord& word) {
    m_picture.scaleX = word.param;
}

void RtfPictureWords::scaleY(const RtfWord& word) {
    m_picture.scaleY = word.param;
}

void RtfPictureWords::bitsPerPixel(const RtfWord& word) {
    m_picture.bitsPerPixel = word.param;
}

void RtfPictureWords::planes(const RtfWord& word) {
    m_picture.planes = word.param;
}

void RtfPictureWords::bytesPerLine(const RtfWord& word) {
    m_picture.bytesPerLine = word.param;
}
