#pragma once

class QTextDocument;

// Hyperlink targets read from another format are cleaned as the insert-hyperlink command cleans
// a typed one: line breaks (CR, LF, line and paragraph separators) are removed, so a target
// wrapped across lines in an HTML or RTF file still opens; blanks stay.
namespace HyperlinkTargets {

void Clean(QTextDocument& doc);

}  // namespace HyperlinkTargets
