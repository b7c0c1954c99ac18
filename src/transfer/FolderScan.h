#pragma once

#include <QString>
#include <QStringList>

#include "transfer/ImportPlan.h"

// Walks a folder tree for a folder import. Sub-folders, hidden ones included, get their nodes
// level by level: a folder's sub-folders first, then each sub-folder's own in name order. Files
// are taken folder by folder in the order of the folders' paths (letter case ignored, as the
// system's collation orders them), within a folder mask by mask, and within a mask by name.
// Names are ordered as NTFS lists them, so the order is the same on every file system. A
// linked folder is entered unless its target was entered already: a link loop ends at once.
// Linux has no "system" attribute, so no folder is left out for one.
//
// The real path decides what belongs to the chosen folder: a link (to a file or a folder) whose
// target lies outside it is left out, as are files of the chosen kinds that are no regular
// files or whose names are not valid UTF-8, and folders that cannot be read or whose names are
// not valid UTF-8. Each is listed in the plan with why; nothing is passed over unsaid.
namespace FolderScan {

// root: an existing folder.
ImportPlan Scan(const QString& root, const QStringList& masks);

}  // namespace FolderScan
