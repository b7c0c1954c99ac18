#include "formats/PageReader.h"

#include <QStringDecoder>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <utility>
#include <vector>

#include "config/Windows1252.h"
#include "documents/DocumentStream.h"
#include "documents/FormatCodec.h"
#include "documents/HtmlImportDocument.h"
#include "formats/DocumentLimits.h"
#include "formats/HyperlinkTargets.h"

namespace {

bool absurd(const QTextFormat& format, int property) {
    if (!format.hasProperty(property))
        return false;
    const double size = format.doubleProperty(property);
    return !(size >= 0 && size <= FormatCodec::kMaxMeasure);
}

// A picture size no document holds (<img width="99999999">) is dropped: the picture keeps its
// own size, and the page is read instead of refused as damaged.
void dropAbsurdPictureSizes(QTextDocument& page) {
    std::vector<std::pair<QTextCursor, QTextImageFormat>> mended;
    for (QTextBlock block = page.begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.charFormat().isImageFormat())
                continue;
            QTextImageFormat format = fragment.charFormat().toImageFormat();
            const bool width = absurd(format, QTextFormat::ImageWidth);
            const bool height = absurd(format, QTextFormat::ImageHeight);
            if (!width && !height)
                continue;
            if (width)
                format.clearProperty(QTextFormat::ImageWidth);
            if (height)
                format.clearProperty(QTextFormat::ImageHeight);
            QTextCursor cursor(&page);
            cursor.setPosition(fragment.position());
            cursor.setPosition(fragment.position() + fragment.length(), QTextCursor::KeepAnchor);
            mended.emplace_back(cursor, format);
        }
    for (auto& [cursor, format] : mended) cursor.setCharFormat(format);
}

// The page is built in a document that guards where its pictures come from, then handed over
// whole (text, formats, root frame, pictures with their bytes) through the document stream.
template <typename Fill>
void readPage(const QString& path, QTextDocument& doc, Fill fill) {
    HtmlImportDocument page(path);
    fill(page);
    HyperlinkTargets::Clean(page);
    dropAbsurdPictureSizes(page);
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
