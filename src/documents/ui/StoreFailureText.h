#pragma once

#include <QString>
#include <exception>

// What to tell the user about a failed operation: a write the collection's file or disk refused
// is said plainly in the user's language (the file is read-only, the disk is full, another
// program holds it), and so is a protected node's content that fails its authentication;
// anything else in the words of whatever failed.
QString StoreFailureText(const std::exception& error);
