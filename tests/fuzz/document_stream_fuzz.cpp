// The document stream: any bytes load as a document or throw, leaving the document as it was;
// a document that loads saves a stream that loads again to the same text.
#include <QTextDocument>

#include "FuzzApplication.h"
#include "documents/DocumentStream.h"
#include "documents/SelfContainedDocument.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzApplication::ensure("document_stream_fuzz");
    const QByteArray stream = FuzzApplication::bytes(data, size);
    try {
        DocumentStream::PlainText(stream);
    } catch (const BodyError&) {
    }
    SelfContainedDocument doc;
    doc.setPlainText(QStringLiteral("before"));
    try {
        DocumentStream::Load(stream, doc);
    } catch (const BodyError&) {
        if (doc.toPlainText() != QLatin1String("before"))
            FuzzApplication::fail("a refused stream changed the document");
        return 0;
    }
    const QByteArray saved = DocumentStream::Save(doc);
    SelfContainedDocument again;
    try {
        DocumentStream::Load(saved, again);
    } catch (const BodyError& error) {
        std::fprintf(stderr, "%s\n", error.what());
        FuzzApplication::fail("a saved document does not load");
    }
    if (again.toPlainText() != doc.toPlainText())
        FuzzApplication::fail("a saved document loads with another text");
    return 0;
}
