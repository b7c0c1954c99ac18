#pragma once

#include <QString>

#include "formats/FileKind.h"

class QTextDocument;

// Reads word-processor files (.doc, .docx, .odt) through the converters installed on the
// machine. LibreOffice (soffice on PATH) converts any of them to RTF, which RtfReader reads;
// a .doc file it cannot convert, or any .doc when LibreOffice is missing, goes to antiword,
// which gives the text alone. Without a converter that fits, the file is not read.
namespace WordConversion {

struct Options {
    // A converter still running after this long is killed and the file counts as unreadable.
    int timeLimitMs = 60'000;
    // Handed to RtfReader.
    bool useUnicode = true;
};

// kind: Word, WordXml or OpenDocument. Replaces doc's content; false with the reason in error
// (when given) when no converter could read the file. Throws DocumentLimitError for a
// converted document beyond DocumentLimits.
bool Read(const QString& path, FileKind kind, QTextDocument& doc, const Options& options = {},
          QString* error = nullptr);

}  // namespace WordConversion
