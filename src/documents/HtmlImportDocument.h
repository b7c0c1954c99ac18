#pragma once

#include <QString>

#include "documents/SelfContainedDocument.h"

// A document read from an HTML file. Pictures are taken only from files inside the HTML file's
// own folder (a saved page's "name_files/" folder included), named by a relative path, and only
// when their bytes decode as a picture; absolute, file: or ".." paths and remote addresses are
// never followed, so importing a page can never copy some other file into the collection. A
// picture refused or missing shows as a broken-picture placeholder. Only regular files are
// read: a FIFO or a device there, also behind a link, is refused.
class HtmlImportDocument final : public SelfContainedDocument {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(HtmlImportDocument)
public:
    // Pictures larger than this are not loaded.
    static constexpr qint64 kMaxPictureBytes = 64 * 1024 * 1024;

    // htmlFile: the file the HTML text comes from; its folder bounds where pictures may lie.
    explicit HtmlImportDocument(const QString& htmlFile, QObject* parent = nullptr);

protected:
    QVariant loadResource(int type, const QUrl& name) override;

private:
    QString fileInsideFolder(const QUrl& name) const;

    QString m_folder;  // canonical, without a trailing separator
};
