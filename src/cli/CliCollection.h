#pragma once

#include <QString>
#include <memory>
#include <stdexcept>

class CollectionDb;

// A failure that ends a command with a message on standard error and exit status 1.
class CliFailure : public std::runtime_error {
public:
    explicit CliFailure(const QString& message) : std::runtime_error(message.toStdString()) {}
};

// Opens the collection file for a command. A reading command gets a connection the engine keeps
// from writing, so a read can never change the collection, not even by accident.
std::unique_ptr<CollectionDb> OpenCollection(const QString& dataFile, bool forWriting);
