#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

#include "transfer/FileOpening.h"
#include "transfer/ui/TransferParts.h"

// Open, Insert File and dropped files. A file is read on a worker thread while the window
// repaints; a small window modal to the whole program says which file is being read, so
// nothing is typed, saved or clicked meanwhile. Only one file is opened at a time. Open makes
// the file the document of a new node named in the new-node dialog (stored by the next save);
// Insert puts it at the caret of the document it was started in.
class FileOpenCommands final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FileOpenCommands)
public:
    explicit FileOpenCommands(const TransferParts& parts, QObject* parent = nullptr);

    // The open dialog's five entries, in Qt's ";;" form.
    static QString Filter();

    // Open (insert false, after the save prompt) or Insert File through the open dialog.
    void runDialog(bool insert);
    // Opens or inserts one file; false when another opening is in progress.
    bool openFile(const QString& path, bool insert);
    // Files dropped on the collection tree (or handed over by the drop window): each RTF, Word
    // or plain-text file is opened as a new node, one after another; others are refused.
    void openCollectionFiles(const QStringList& paths);
    // Files dropped into the editor: each inserted into the open document, one after another.
    void insertDroppedFiles(const QStringList& paths);

signals:
    void nodeCountChanged();

private:
    // Runs read on a worker thread and waits for it, the window repainting and taking no
    // input meanwhile; path names the file being read.
    template <typename Result>
    Result onWorker(const QString& path, const std::function<Result()>& read);
    FileOpening::Options readOptions() const;
    bool insertStream(const QByteArray& stream);
    static QString FailureText(const QString& path, const FileOpening::Content& content);
    void finishOpen(const QString& path, bool insert);

    TransferParts m_parts;
    bool m_busy = false;
};
