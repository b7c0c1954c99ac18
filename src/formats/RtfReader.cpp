#include "formats/RtfReader.h"

#include <QTextDocument>

namespace RtfReader {

bool Read(const QByteArray& rtf, QTextDocument& doc, const Options& options, QString* error) {
    Q_UNUSED(rtf);
    Q_UNUSED(doc);
    Q_UNUSED(options);
    if (error)
        *error = QStringLiteral("RTF cannot be read yet");
    return false;
}

}  // namespace RtfReader
