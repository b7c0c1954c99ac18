#pragma once

#include <QTextDocument>
#include <memory>

// A copy of a document for drawing it as it prints: its content and pictures, its objects
// drawn by the handlers the document's own layout has, and nothing that the editor draws on
// screen only (the spelling marks are formats of the shown layout, not of the document).
std::unique_ptr<QTextDocument> CopyForDrawing(const QTextDocument& document);
