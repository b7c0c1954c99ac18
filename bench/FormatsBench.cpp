// Reading and writing document files outside the collection: a 4 MB text file read and
// written in both encodings, and the HTML export of a document with 20 pictures.
#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>

#include "documents/DocumentStream.h"
#include "formats/HtmlWriter.h"
#include "formats/PlainTextFormat.h"

namespace {

// About 4 MB: 40,000 lines of 100 characters with some non-ASCII letters.
QString longText() {
    // Four repetitions cut to 99 characters, plus the newline, give 100 characters per line. Over
    // 40,000 lines that is 4,000,000 characters.
    QString line = QStringLiteral("Grüße aus dem Garten, déjà vu; ").repeated(4).left(99);
    QString text;
    text.reserve(40'000 * 101);
    for (int i = 0; i < 40'000; ++i) text += line + QLatin1Char('\n');
    return text;
}

QByteArray pngPicture(int index) {
    QImage image(200, 150, QImage::Format_RGB32);
    // A flat colour whose red part depends on the index (index × 10 mod 256), so the pictures
    // differ from one another.
    image.fill(qRgb(index * 10 % 256, 120, 200));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

void TextRead(benchmark::State& state) {
    QTextDocument source;
    source.setPlainText(longText());
    // Argument 0 selects single-byte output and 1 selects UTF-16; both are registered below.
    const auto output =
        state.range(0) ? PlainTextFormat::Output::Utf16 : PlainTextFormat::Output::SingleByte;
    // The input bytes are written once, outside the loop, so only reading is timed.
    const QByteArray bytes = PlainTextFormat::Write(source, output);
    for (auto _ : state) {
        QTextDocument doc;
        PlainTextFormat::Read(bytes, doc);
        benchmark::DoNotOptimize(doc.blockCount());
    }
    // Throughput is the size of the input bytes times the number of iterations.
    state.SetBytesProcessed(state.iterations() * bytes.size());
}

void TextWrite(benchmark::State& state) {
    QTextDocument doc;
    doc.setPlainText(longText());
    const auto output =
        state.range(0) ? PlainTextFormat::Output::Utf16 : PlainTextFormat::Output::SingleByte;
    qint64 written = 0;
    // Adds up the size of every output, which is reported as bytes processed.
    for (auto _ : state) written += PlainTextFormat::Write(doc, output).size();
    state.SetBytesProcessed(written);
}

void HtmlExport(benchmark::State& state) {
    QTextDocument doc;
    QTextCursor cursor(&doc);
    for (int i = 0; i < 20; ++i) {
        cursor.insertText(QStringLiteral("Paragraph with a picture. ").repeated(20));
        const QString name = QStringLiteral("picture %1").arg(i);
        DocumentStream::AddPicture(doc, name, pngPicture(i));
        QTextImageFormat picture;
        picture.setName(name);
        cursor.insertImage(picture);
        cursor.insertBlock();
    }
    // The same page file in this temporary folder is rewritten on every iteration.
    QTemporaryDir dir;
    for (auto _ : state)
        if (!HtmlWriter::Write(doc, dir.filePath(QStringLiteral("page.htm")), QStringLiteral("t")))
            state.SkipWithError("the page could not be written");
}

}  // namespace

BENCHMARK(TextRead)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(TextWrite)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(HtmlExport)->Unit(benchmark::kMillisecond);
