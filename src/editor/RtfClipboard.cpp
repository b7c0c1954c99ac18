#include "editor/RtfClipboard.h"

#include <QTextDocument>

#include "formats/RtfReader.h"

namespace RtfClipboard {

PasteInserter::RtfReader Reader(bool useUnicode) {
    return [useUnicode](const QByteArray& rtf, QTextCursor& cursor) {
        RtfReader::Options options;
        options.useUnicode = useUnicode;
        return RtfReader::Read(rtf, *cursor.document(), options);
    };
}

}  // namespace RtfClipboard
