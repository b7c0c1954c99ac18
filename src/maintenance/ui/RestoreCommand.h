#pragma once

#include <QObject>
#include <QString>
#include <functional>

#include "config/AppPaths.h"

class Prompter;
class QWidget;
class RestoredCollection;

// Restore: the user chooses a backup archive; its collection is taken out and checked before
// anything is touched, the current collection is kept as data.fnd.before-restore, and the
// restored one takes its place while the window keeps the collection's lock. Any failure leaves
// the current collection as it was and says why.
class RestoreCommand final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(RestoreCommand)
public:
    // What the window does for it, in this order.
    struct Steps {
        // The save question for the open document; false: the user wants to stay.
        std::function<bool()> offerToSave;
        // The window lets go of the collection file (its lock stays held).
        std::function<void()> closeCollection;
        // The window opens the collection file again as at start-up; false when it cannot
        // (the user has been told why).
        std::function<bool()> openCollection;
    };

    RestoreCommand(const AppPaths& paths, Prompter& prompter, QWidget* owner, Steps steps,
                   QObject* parent = nullptr);

    // startFolder: where the archive dialog starts (the automatic backup's folder).
    void run(const QString& startFolder);

signals:
    // Neither the restored nor the earlier collection could be opened again: the window has no
    // collection to go on with.
    void collectionLost();

private:
    QString chooseArchive(const QString& startFolder);
    // Takes the restored collection's place and opens it; the failure's reason, or empty.
    QString replaceAndReopen(RestoredCollection& restored, bool& opened);
    void reportFailure(const QString& archive, const QString& reason);

    AppPaths m_paths;
    Prompter& m_prompter;
    QWidget* m_owner;
    Steps m_steps;
};
