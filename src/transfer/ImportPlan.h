#pragma once

#include <QString>
#include <QStringList>
#include <vector>

// What a folder import will create, in the order it creates it, and what it leaves out.
struct ImportPlan {
    struct Folder {
        QString path;     // with a trailing '/'
        QString name;     // the node's title
        int parent = -1;  // index of the parent folder; -1 for the root folder
    };
    struct File {
        QString path;
        QString mask;    // the mask that matched it, which decides how it is read
        QString title;   // the node's title: the name without its last extension
        int folder = 0;  // index of its folder
    };
    // A file of a chosen kind, or a folder, that the import leaves out, and why.
    struct LeftOut {
        enum class Reason {
            Unreadable,        // the file could not be read or converted; detail says why
            NameNotUtf8,       // its name is not valid UTF-8: no file can be opened by it
            FolderUnreadable,  // the folder cannot be listed; detail says why
            LinkOutside,       // a link whose real place (detail) lies outside the chosen folder
            LinkBroken,        // a link to nothing
            NotRegularFile,    // a FIFO, socket or device
        };
        // As shown: a folder's ends with '/', a byte of a name that is not UTF-8 is \xHH.
        QString path;
        Reason reason = Reason::Unreadable;
        QString detail;
        bool folder = false;

        // "PATH: why", in English (the command line's words).
        QString describe() const;
    };

    // folders[0] is the root folder; the others in the order their nodes are made.
    std::vector<Folder> folders;
    // In the order their nodes are made: folder by folder in path order, mask by mask.
    std::vector<File> files;
    // In path order.
    std::vector<LeftOut> leftOut;

    int leftOutFiles() const;
};
