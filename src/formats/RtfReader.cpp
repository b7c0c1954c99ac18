#include "formats/RtfReader.h"

#include <QTextCursor>
#include <QTextDocument>

#include "documents/DocumentStream.h"
#include "formats/DocumentLimitError.h"
#include "formats/RtfParser.h"

namespace RtfReader {

bool Read(const QByteArray& rtf, QTextDocument& doc, const Options& options, QString* error) {
    qsizetype start = 0;
    while (start < rtf.size() && QChar::isSpace(uchar(rtf[start]))) ++start;
    if (!QByteArrayView(rtf).sliced(start).startsWith("{\\rtf")) {
        if (error)
            *error = QStringLiteral("The data is not RTF.");
        return false;
    }
    const bool undo = doc.isUndoRedoEnabled();
    doc.setUndoRedoEnabled(false);
    doc.clear();
    doc.setProperty(DocumentStream::PictureBytesProperty, QVariant());
    // One edit block: Qt then rescans the document's frames once at its end, not after every
    // table inserted.
    QTextCursor block(&doc);
    block.beginEditBlock();
    bool read = false;
    try {
        RtfParser parser(doc, options);
        read = parser.parse(rtf, error);
    } catch (const DocumentLimitError&) {
        // What was built so far goes; the caller learns why.
        block.endEditBlock();
        doc.clear();
        doc.setUndoRedoEnabled(undo);
        throw;
    }
    block.endEditBlock();
    doc.setUndoRedoEnabled(undo);
    doc.setModified(false);
    return read;
}

}  // namespace RtfReader
