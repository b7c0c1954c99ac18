#pragma once

#include <QString>
#include <memory>

class CollectionDb;
class CollectionLock;
class CollectionModel;
class DbTree;
class Prompter;
class QItemSelectionModel;

// Takes the collection file for this program and loads its tree, telling the user why when
// either cannot be done.
class CollectionOpener {
public:
    CollectionOpener(const QString& dataFile, Prompter& prompter);

    // The lock on the file, or null when another program holds it or it cannot be taken.
    std::unique_ptr<CollectionLock> lock() const;
    // Opens the file and loads its tree into model; false, with nothing open, when the file
    // cannot be written or is damaged.
    bool open(CollectionModel& model, QItemSelectionModel* selection,
              std::unique_ptr<CollectionDb>& db, std::unique_ptr<DbTree>& tree) const;

private:
    void reportDamage(const QString& why) const;

    QString m_file;
    Prompter& m_prompter;
};
