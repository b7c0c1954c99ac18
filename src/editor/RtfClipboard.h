#pragma once

#include "editor/PasteInserter.h"

// RTF on the clipboard and in drops: the reader the editor pastes RTF with.
namespace RtfClipboard {

// Reads RTF into the cursor's (empty) document through RtfReader. With useUnicode off, \u
// escapes give way to their fallback characters (the UseUnicode setting's reading mode).
PasteInserter::RtfReader Reader(bool useUnicode);

}  // namespace RtfClipboard
