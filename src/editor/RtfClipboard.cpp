#include "editor/RtfClipboard.h"

#include <QTextDocument>

#include "formats/DocumentLimitError.h"
#include "formats/RtfReader.h"

namespace RtfClipboard {

PasteInserter::RtfReader Reader(bool useUnicode) {
    return [useUnicode](const QByteArray& rtf, QTextCursor& cursor) {
        RtfReader::Options options;
        options.useUnicode = useUnicode;
        try {
            return RtfReader::Read(rtf, *cursor.document(), options);
        } catch (const DocumentLimitError&) {
            return false;  // more paragraphs than a document may hold: nothing is pasted
        }
    };
}

}  // namespace RtfClipboard
