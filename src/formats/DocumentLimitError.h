#pragma once

#include <QDir>
#include <QString>
#include <stdexcept>

// A file holds more than any real document does: more paragraphs or page tags, or page
// elements nested deeper, than DocumentLimits allows. The readers throw it before Qt builds the
// document, so such a file costs little time and memory. what() says which limit, in English.
class DocumentLimitError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;

    // The same limit, said of the file it was met in.
    DocumentLimitError(const QString& file, const DocumentLimitError& limit)
        : std::runtime_error(
              QStringLiteral("%1 holds more than any document does: %2")
                  .arg(QDir::toNativeSeparators(file), QString::fromUtf8(limit.what()))
                  .toStdString()) {}
};
