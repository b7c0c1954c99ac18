#pragma once

#include <QImage>

class QTextEdit;

// A 16-bit picture of the editor's whole formatted document as it prints (without the spelling
// marks), as wide as the document is laid out (its margins included) and as tall as all of it.
// The editor is scrolled to its top-left corner first. A null picture when none of that size
// can be made.
QImage TakeDocumentSnapshot(QTextEdit& editor);
