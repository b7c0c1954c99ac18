#include "formats/PageReader.h"

#include <QStringDecoder>
#include <QTextDocument>

#include "config/Windows1252.h"
#include "documents/DocumentStream.h"
#include "documents/HtmlImportDocument.h"
#include "formats/DocumentLimits.h"
#include "formats/HyperlinkTargets.h"

namespace {

// The page is built in a document that guards where its pictures come from, then handed over
// whole (text, formats, root frame, pictures with their bytes) through the document stream.
template <typename Fill>
void readPage(const QString& path, QTextDocument& doc, Fill fill) {
    HtmlImportDocument page(path);
    fill(page);
    HyperlinkTargets::Clean(page);
    DocumentStream::Load(DocumentStream::Save(page), doc);
}

}  // namespace

namespace PageReader {

QString Decode(const QByteArray& bytes) {
    if (const auto marked = QStringConverter::encodingForData(bytes)) {
        QStringDecoder decoder(*marked);
        return decoder(bytes);
    }
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8(bytes);
    return utf8.hasError() ? Windows1252::Decode(bytes) : text;
}

void ReadHtml(const QString& path, const QByteArray& bytes, QTextDocument& doc) {
    const QString html = Decode(bytes);
    DocumentLimits::CheckPage(html);
    readPage(path, doc, [&html](QTextDocument& page) { page.setHtml(html); });
}

void ReadMarkdown(const QString& path, const QByteArray& bytes, QTextDocument& doc) {
    const QString markdown = Decode(bytes);
    // A Markdown paragraph takes a line at least.
    DocumentLimits::CheckText(markdown);
    readPage(path, doc, [&markdown](QTextDocument& page) { page.setMarkdown(markdown); });
}

}  // namespace PageReader
