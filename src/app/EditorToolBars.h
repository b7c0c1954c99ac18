#pragma once

class ActionRegistry;
class QToolBar;

// The editor's three toolbars: buttons bound to the registry's actions, in their designed order
// and with their designed object names (the packs key the buttons' captions and hints by them).
class EditorToolBars {
public:
    static void fill(ActionRegistry& actions, QToolBar* general, QToolBar* format, QToolBar* table);
};
