#pragma once

#include "config/AppPaths.h"

class ActionRegistry;
class Prompter;
class QWidget;
class RichTextEditor;

// What every group of editor commands works with.
struct EditorActionContext {
    ActionRegistry& registry;
    RichTextEditor& editor;
    Prompter& prompter;
    QWidget* window;  // owns the boxes and dialogs
    AppPaths paths;
};
