#pragma once

// Every command of the main window that has an action. The action's object name, by which
// the language packs key its texts, is given by ActionRegistry::objectNameOf().
enum class Action {
    NewNode,
    Save,
    DeleteNode,
    NewNodeFromClipboard,
    SortAscending,
    RenameNode,
    CutNode,
    PasteNode,
    FullExpand,
    FullCollapse,
    SortTree,
    AddPassword,
    RemovePassword,
    ToggleLock,
    Exit,
    ShowGeneralToolbar,
    ShowFormatToolbar,
    ShowTableToolbar,
    ShowCollection,
    ShowStatusBar,
    ShowAttachments,
    ShowDropWindow,
    Backup,
    Help,
    TrayShowWindow,
    TrayAbout,
    TrayExit,
};
