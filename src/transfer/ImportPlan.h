#pragma once

#include <QString>
#include <QStringList>
#include <vector>

// What a folder import will create, in the order it creates it.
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

    // folders[0] is the root folder; the others in the order their nodes are made.
    std::vector<Folder> folders;
    // In the order their nodes are made: folder by folder in path order, mask by mask.
    std::vector<File> files;
};
