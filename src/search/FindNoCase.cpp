/*
 * Implements FindNoCase as a straight scan: a candidate's first byte is compared folded, then
 * restMatches compares the rest from the pattern's end backwards.
 */
#include "search/FindNoCase.h"

namespace {

unsigned char fold(char byte) {
    const auto b = static_cast<unsigned char>(byte);
    // Clearing bit 0x20 turns 0x62 'b' into 0x42 'B'; bytes outside 0x61-0x7A are left as they
    // are.
    return b >= 0x61 && b <= 0x7A ? static_cast<unsigned char>(b & 0xDF) : b;
}

// The pattern's bytes from the last down to the second agree with the text's at p (1-based).
bool restMatches(const char* text, const char* pattern, int patternLength, int p) {
    for (int j = patternLength; j >= 2; --j)
        if (fold(pattern[j - 1]) != fold(text[p + j - 2]))
            return false;
    return true;
}

}  // namespace

int FindNoCase(const char* text, const char* pattern, int textLength, int patternLength,
               int start) {
    if (patternLength < 1 || start < 1)
        return 0;
    const int room = textLength - patternLength;
    // room is the last 0-based start where the pattern fits: text 10, pattern 3 gives room 7, so
    // start may be 1 to 8.
    if (room < 0 || room < start - 1)
        return 0;
    // Candidates left; with start 1 and room 7 it is 8.
    int remaining = room - (start - 1) + 1;
    int p = start;
    const unsigned char first = fold(pattern[0]);
    for (;;) {
        if (fold(text[p - 1]) == first && restMatches(text, pattern, patternLength, p))
            return p;
        const auto candidate = static_cast<unsigned char>(text[p - 1]);
        ++p;
        if (--remaining == 0)
            return 0;
        // A lead byte also uses up its trail byte's candidate.
        if (candidate >= 0x80) {
            ++p;
            if (--remaining == 0)
                return 0;
        }
    }
}
