#pragma once

// True while Folionest holds its single-instance lock. Writing to the collection then would race
// the program's own writes and its cached tree, so commands that write refuse.
bool ProgramIsRunning();
