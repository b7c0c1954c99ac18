// Writing RTF: a document of about 10 MB of RTF, its text formatted anew every few words, a
// table on every page and a picture every ten pages, written whole by RtfWriter.
#include <benchmark/benchmark.h>

#include <QRandomGenerator>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>

#include "BenchCollection.h"
#include "documents/DocumentStream.h"
#include "formats/RtfWriter.h"

namespace {

// Output size aimed for; document() derives the page count from it.
constexpr qsizetype kTargetBytes = 10 * 1024 * 1024;
constexpr int kParagraphsPerPage = 8;
// Words are added three at a time, so the paragraph loop runs at 0, 3, ..., 69: 24 runs and 72
// words per paragraph.
constexpr int kWordsPerParagraph = 70;

// Braces, a backslash and non-ASCII characters are mixed in so the writer must escape or encode
// them as it goes.
const QStringList& words() {
    static const QStringList list = {
        QStringLiteral("garden"), QStringLiteral("Notizbuch"), QStringLiteral("caf\u00e9"),
        QStringLiteral("river"),  QStringLiteral("{braces}"),  QStringLiteral("\u00fcber"),
        QStringLiteral("lamp"),   QStringLiteral("2026"),      QStringLiteral("window"),
        QStringLiteral("\u20ac"), QStringLiteral("stone"),     QStringLiteral("path\\to")};
    return list;
}

// Each attribute follows a different modulus, so combinations shift from run to run; run 4 gives 4
// % 3 = 1 and 4 % 7 = 4, bold at 8 + 4 = 12 pt.
QTextCharFormat runFormat(int run) {
    QTextCharFormat format;
    if (run % 3 == 1)
        format.setFontWeight(QFont::Bold);
    if (run % 4 == 2)
        format.setFontItalic(true);
    if (run % 5 == 3)
        format.setForeground(QColor::fromHsv((run * 37) % 360, 200, 160));
    if (run % 7 == 4)
        format.setFontPointSize(8 + run % 9);
    if (run % 11 == 5)
        format.setFontUnderline(true);
    return format;
}

void addPage(QTextCursor& cursor, int page, QRandomGenerator& random) {
    const QStringList& list = words();
    // Runs start at page times 1000, and a page uses only 192, so no two pages share a run number
    // or its format sequence.
    int run = page * 1000;
    for (int paragraph = 0; paragraph < kParagraphsPerPage; ++paragraph) {
        cursor.insertBlock();
        for (int word = 0; word < kWordsPerParagraph; word += 3) {
            QString text;
            for (int i = 0; i < 3; ++i)
                text += list[int(random.bounded(list.size()))] + QLatin1Char(' ');
            cursor.insertText(text, runFormat(run++));
        }
    }
    QTextTable* table = cursor.insertTable(4, 3);
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 3; ++column)
            table->cellAt(row, column)
                .firstCursorPosition()
                .insertText(list[(row * 3 + column + page) % list.size()]);
    // Moves out of the table to the document's end, so the picture and the next page's blocks
    // follow the table.
    cursor.movePosition(QTextCursor::End);
    // Pages 0, 10, 20 and so on get the picture registered once in document().
    if (page % 10 == 0) {
        QTextImageFormat image;
        image.setName(QStringLiteral("noise.png"));
        cursor.insertImage(image);
    }
}

// Pages enough for the target size, reckoned from the RTF of the first ten.
const QTextDocument& document() {
    // Built on the first call and never freed; every iteration writes the same document.
    static QTextDocument* doc = nullptr;
    if (doc)
        return *doc;
    doc = new QTextDocument;
    doc->setDefaultFont(QFont(QStringLiteral("Arial"), 9));
    DocumentStream::AddPicture(*doc, QStringLiteral("noise.png"), NoisyPng(120, 100, 7));
    QTextCursor cursor(doc);
    QRandomGenerator random(42);
    constexpr int kSample = 10;
    for (int page = 0; page < kSample; ++page) addPage(cursor, page, random);
    // The first ten pages give an average RTF size per page; qMax avoids dividing by zero, and
    // 50,000 bytes for ten pages gives 5,000 per page and 10,485,760 / 5,000 = 2097 pages.
    const qsizetype perPage = RtfWriter::Write(*doc).size() / kSample;
    const int pages = int(kTargetBytes / qMax<qsizetype>(1, perPage));
    for (int page = kSample; page < pages; ++page) addPage(cursor, page, random);
    return *doc;
}

void BM_RtfWrite(benchmark::State& state) {
    const QTextDocument& doc = document();
    qsizetype written = 0;
    for (auto _ : state) {
        const QByteArray rtf = RtfWriter::Write(doc);
        // Keeps the size of the last write for the byte rate and the rtf_MB counter.
        written = rtf.size();
        benchmark::DoNotOptimize(rtf.constData());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * written);
    state.counters["rtf_MB"] = double(written) / (1024 * 1024);
}

}  // namespace

// Reported under the name RtfWrite instead of the function's name.
BENCHMARK(BM_RtfWrite)->Name("RtfWrite")->Unit(benchmark::kMillisecond);
