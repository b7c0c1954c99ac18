#pragma once

#include <QString>
#include <QStringList>
#include <vector>

// The entries of one folder as the system lists them, hidden ones included, "." and ".." left
// out, in no particular order. Qt's own listing passes over a name that is not valid UTF-8
// without a word (it could not open a file by such a name); here such entries are kept apart,
// so that the import can say it left them out.
struct FolderListing {
    // An entry whose name Qt cannot hold.
    struct Undecodable {
        QString shown;      // the name with each byte that is not UTF-8 written as \xHH
        QString lossyName;  // the name as Qt decodes it, for matching its extension
        bool folder = false;
    };

    bool listed = false;
    QString error;  // why the folder could not be listed
    QStringList names;
    std::vector<Undecodable> undecodable;

    static FolderListing Read(const QString& folder);
    // The bytes of a name, valid UTF-8 as it stands and every other byte as \xHH.
    static QString ShownName(const QByteArray& name);
};
