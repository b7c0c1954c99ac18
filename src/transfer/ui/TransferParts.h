#pragma once

class CollectionDb;
class CollectionModel;
class CollectionTreeView;
class DbTree;
class DocumentManager;
class Prompter;
class QTextEdit;
class QWidget;
class SettingsStore;

// What the import, open and export commands work with; the main window hands them over.
struct TransferParts {
    CollectionDb* db = nullptr;
    CollectionModel* model = nullptr;
    DbTree* dbTree = nullptr;
    DocumentManager* documents = nullptr;
    Prompter* prompter = nullptr;
    CollectionTreeView* view = nullptr;
    QTextEdit* editor = nullptr;
    QWidget* owner = nullptr;  // parents the boxes and dialogs
    // The settings as they stand at each command (they change when the options dialog closes).
    const SettingsStore* settings = nullptr;
};
