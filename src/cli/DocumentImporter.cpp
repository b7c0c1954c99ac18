#include "cli/DocumentImporter.h"

#include <QTextDocument>

#include "cli/CliCollection.h"
#include "documents/DocumentStream.h"
#include "documents/SelfContainedDocument.h"
#include "formats/DocumentFile.h"

QByteArray DocumentImporter::streamOfFile(const QString& path) {
    SelfContainedDocument document;
    QString error;
    if (!DocumentFile::Read(path, document, {}, &error))
        throw CliFailure(error);
    // Stored as this build writes it, so the plain-text record always matches the document.
    return DocumentStream::Save(document);
}
