#pragma once

// Qt warns on standard error when XDG_RUNTIME_DIR is not set (cron, ssh, sudo) and then uses
// its own fallback folder, which every Folionest program resolves the same way. The warning says
// nothing the user can act on, so this drops exactly that message and hands every other one on.
// Call before the application object is made.
void SilenceMissingRuntimeFolderWarning();
