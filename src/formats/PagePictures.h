#pragma once

#include <QByteArray>
#include <QString>

// Where the pictures of one exported page go, and the address the page refers to each by.
// Beside a page file they go into a folder named after the page ("Minutes.htm" keeps them in
// "Minutes_files/"), so two pages in one folder never share a picture file, each picture under
// the next free name "bullet" + a number + its extension. A file this export did not make is
// never written over: a taken name is passed by, unless its file already holds exactly the
// picture's bytes (the same page exported before), which then serves again. A page written as
// a stream has nothing beside it and carries its pictures inside as data: addresses.
class PagePictures {
public:
    // Pictures of the page file at pagePath.
    static PagePictures BesidePage(const QString& pagePath);
    // Pictures of a page written as a stream.
    static PagePictures InsidePage();

    // The address of a picture of these bytes, an image file of the extension given (png, jpg,
    // gif). False with the reason in error (when given) when its file could not be written;
    // the files written before stay.
    bool place(const QByteArray& bytes, const QString& extension, QString& address, QString* error);

private:
    enum class Candidate { Written, Reused, Taken, Failed };

    explicit PagePictures(const QString& folder);
    bool makeFolder(QString* error);
    Candidate tryName(const QString& path, const QByteArray& bytes, QString* error) const;

    QString m_folder;  // empty: inside the page
    bool m_folderMade = false;
    int m_next = 1;
};
