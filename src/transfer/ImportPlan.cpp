/*
 * Turns the plan's left-out entries into report lines and counts the files among them.
 */
#include "transfer/ImportPlan.h"

#include <algorithm>

// Only Unreadable shows its detail bare, e.g. "/d/a.txt: no such file"; FolderUnreadable adds its
// detail after a colon only when there is one.
QString ImportPlan::LeftOut::describe() const {
    QString why;
    switch (reason) {
        case Reason::Unreadable:
            why = detail;
            break;
        case Reason::NameNotUtf8:
            why = QStringLiteral("the name is not valid UTF-8");
            break;
        case Reason::FolderUnreadable:
            why = detail.isEmpty() ? QStringLiteral("the folder cannot be read")
                                   : QStringLiteral("the folder cannot be read: %1").arg(detail);
            break;
        case Reason::LinkOutside:
            why = QStringLiteral("a link to %1, outside the chosen folder").arg(detail);
            break;
        case Reason::LinkBroken:
            why = QStringLiteral("a link to nothing");
            break;
        case Reason::NotRegularFile:
            why = QStringLiteral("not a regular file");
            break;
    }
    return path + QStringLiteral(": ") + why;
}

// Counts the entries whose folder flag is false, so left-out folders do not count.
int ImportPlan::leftOutFiles() const {
    return int(std::count_if(leftOut.begin(), leftOut.end(),
                             [](const LeftOut& entry) { return !entry.folder; }));
}
