#pragma once

#include <QByteArray>

#include "formats/FileKind.h"

// What a word-processor file holds, told from its bytes before any converter sees them: the
// converters read anything, random bytes included, as some document.
namespace WordFileContent {

// Word for an OLE2 compound file with a Word document stream (.doc of Word 97 and later, Word 6
// and 95); WordXml for a zip package with word/document.xml (.docx); OpenDocument for a zip
// package whose mimetype is an OpenDocument text and that holds content.xml (.odt); Rtf for RTF
// (Word-named RTF, as this program and others export it); Unknown for anything else.
FileKind KindOf(const QByteArray& bytes);

}  // namespace WordFileContent
