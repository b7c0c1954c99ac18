// Plain-text files: any bytes are told apart and decoded, and the text read writes back as
// UTF-16 and reads again to the same lines.
#include <QTextBlock>
#include <QTextDocument>

#include "FuzzApplication.h"
#include "formats/DocumentLimitError.h"
#include "formats/PlainTextFormat.h"
#include "formats/TextEncoding.h"

namespace {

// The lines a text file of the document holds: pictures (U+FFFC) are left out and a line
// separator ends a line.
QStringList lines(const QTextDocument& doc) {
    QStringList texts;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next())
        texts << block.text();
    return texts.join(QLatin1Char('\n'))
        .remove(QChar::ObjectReplacementCharacter)
        .replace(QChar::LineSeparator, QLatin1Char('\n'))
        .split(QLatin1Char('\n'));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzApplication::ensure("plain_text_fuzz");
    const QByteArray bytes = FuzzApplication::bytes(data, size);
    TextEncoding::DecodeCesu8(bytes);
    const QString text = TextEncoding::Decode(bytes);
    if (TextEncoding::Of(bytes) == TextEncoding::Encoding::SingleByte &&
        text.size() != bytes.size())
        FuzzApplication::fail("a single-byte file decodes to another number of characters");
    QTextDocument doc;
    try {
        PlainTextFormat::Read(bytes, doc);
    } catch (const DocumentLimitError&) {
        return 0;  // more lines than a document may hold: refused before Qt read them
    }
    QTextDocument again;
    PlainTextFormat::Read(PlainTextFormat::Write(doc, PlainTextFormat::Output::Utf16), again);
    if (lines(again) != lines(doc))
        FuzzApplication::fail("a text written as UTF-16 reads back with other lines");
    return 0;
}
