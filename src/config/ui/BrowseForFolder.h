#pragma once

#include <QString>
#include <utility>

class Prompter;
class QWidget;

// Lets the user choose a folder, starting in the folder the root name stands for ("desktop",
// any case: the user's desktop, or the home folder without one). Returns true and the folder's
// path when an existing folder is chosen; false and an empty path on cancel or anything else.
std::pair<bool, QString> BrowseForFolder(Prompter& prompter, QWidget* owner, const QString& title,
                                         const QString& rootName);
