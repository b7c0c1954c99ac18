#pragma once

#include "tree/ui/CollectionTree.h"

class CollectionDb;
class CurrentDocument;
class Prompter;
class QTextEdit;
class QWidget;
class SettingsStore;

// What the import, open and export commands work with; the main window hands them over.
struct TransferParts {
    CollectionDb& db;  // imported files are stored with their nodes
    CollectionTree tree;
    CurrentDocument& document;
    QTextEdit& editor;  // an opened file fills it; export writes what it shows
    Prompter& prompter;
    QWidget* owner;  // parents the boxes and dialogs
    // The settings as they stand now (they change when the options dialog closes).
    const SettingsStore& settings;
};
