#pragma once

struct CliContext;

// search KEY [--full]: the collection search as the window's search page runs it, one line per
// node found (its ID, a tab, its caption) in the order of the scan. With --full a protected
// node's text is searched only when the password given (or asked for on a terminal) opens it;
// its caption still finds it.
int SearchCommand(CliContext& context);
