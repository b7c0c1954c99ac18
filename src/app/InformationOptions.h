#pragma once

#include <cstdio>

// "--version" and "--help" on the command line: answered on out before any window, display or
// instance lock. Returns true when one was answered and the program is to end (status 0).
bool AnswerInformationOptions(int argc, char* argv[], std::FILE* out);
