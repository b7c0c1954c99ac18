#pragma once

#include <QString>
#include <memory>

#include "app/OpenCollection.h"

class CollectionLock;
class Prompter;

// Takes the collection file for this program and loads its tree, telling the user why when
// either cannot be done.
class CollectionOpener {
public:
    CollectionOpener(const QString& dataFile, Prompter& prompter);

    // The lock on the file, or null when another program holds it or it cannot be taken.
    std::unique_ptr<CollectionLock> lock() const;
    // Opens the file, loads its tree into the window's model and makes the collection's parts,
    // which take the lock over; null, with nothing open and the lock left with the caller,
    // when the file cannot be written or is damaged.
    std::unique_ptr<OpenCollection> open(std::unique_ptr<CollectionLock>& lock,
                                         const OpenCollection::WindowParts& window) const;

private:
    void reportDamage(const QString& why) const;

    QString m_file;
    Prompter& m_prompter;
};
