#pragma once

// Finds pattern in text, both single-byte strings, with the ASCII letters a-z folded to A-Z and
// nothing else folded. Positions are 1-based byte positions; start is where the first candidate
// may begin. Returns where the first match begins, or 0 when there is none (also for an empty
// pattern). A byte of 0x80 or more counts as the lead byte of a double-byte character, so the
// byte after it is never a candidate.
int FindNoCase(const char* text, const char* pattern, int textLength, int patternLength, int start);
