// The RTF reader: any bytes must give a document or an error, never a crash, a hang or a huge
// allocation.
#include <QTextDocument>

#include "FuzzApplication.h"
#include "documents/SelfContainedDocument.h"
#include "formats/DocumentLimitError.h"
#include "formats/RtfReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzApplication::ensure("rtf_reader_fuzz");
    SelfContainedDocument doc;
    RtfReader::Options options;
    options.useUnicode = size % 2 == 0;
    try {
        RtfReader::Read(FuzzApplication::bytes(data, size), doc, options);
    } catch (const DocumentLimitError&) {
        // more paragraphs than a document may hold: refused
    }
    return 0;
}
