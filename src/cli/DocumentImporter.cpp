#include "cli/DocumentImporter.h"

#include <QTextDocument>

#include "cli/CliCollection.h"
#include "documents/DocumentStream.h"
#include "documents/SelfContainedDocument.h"
#include "formats/DocumentFile.h"
#include "formats/DocumentLimitError.h"

QByteArray DocumentImporter::StreamOfFile(const QString& path) {
    SelfContainedDocument document;
    QString error;
    try {
        if (!DocumentFile::Read(path, document, {}, &error))
            throw CliFailure(error);
    } catch (const DocumentLimitError& e) {
        throw CliFailure(QString::fromUtf8(e.what()));
    }
    // Stored as this build writes it, so the plain-text record always matches the document.
    return DocumentStream::Save(document);
}
