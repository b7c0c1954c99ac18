#include "formats/RtfWriter.h"

#include <QTextDocument>

namespace RtfWriter {

QByteArray Write(const QTextDocument& doc) {
    Q_UNUSED(doc);
    return QByteArray();
}

}  // namespace RtfWriter
