#pragma once

#include <QString>
#include <QStringList>

// "--folder DIR" on the program's command line (after Qt took its own options): a folder that
// holds the collection and the settings as a program folder does, for a collection kept in a
// synced folder or on a stick.
struct ChosenFolder {
    QString folder;  // empty: none chosen
    QString error;   // why the command line cannot be followed; empty when it can

    static ChosenFolder FromArguments(const QStringList& arguments);
};
