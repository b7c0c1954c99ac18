// Opening files built to be costly: text of nothing but line breaks, pages of deeply nested
// elements, at the document limits and beyond them. A file beyond the limits must be refused in
// about the time it takes to read it; one at the limits must cost seconds, not minutes.
// Peak memory: run one case alone under /usr/bin/time -v (--benchmark_filter=HostileFile/N).
#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>
#include <QTextDocument>
#include <exception>

#include "BenchCollection.h"
#include "documents/SelfContainedDocument.h"
#include "formats/DocumentFile.h"
#include "formats/DocumentLimitError.h"

namespace {

struct HostileFile {
    const char* name;
    QByteArray bytes;
};

QByteArray nestedDivs(int depth) {
    return "<html><body>" + QByteArray("<div>").repeated(depth) + "deep" +
           QByteArray("</div>").repeated(depth) + "</body></html>";
}

QByteArray linesOf(const QByteArray& line, int count) {
    return line.repeated(count);
}

HostileFile hostileFile(int index) {
    switch (index) {
        case 0:
            return {"empty-lines-20MB.txt", QByteArray(20 << 20, '\n')};
        case 1:
            return {"carriage-returns-10MB.txt", QByteArray(10 << 20, '\r')};
        case 2:
            return {"empty-lines-999999.txt", QByteArray(999'999, '\n')};
        case 3:
            return {"words-999999-lines.txt", linesOf("some words here\n", 999'999)};
        case 4:
            return {"divs-nested-510.html", nestedDivs(510)};  // 512 with html and body
        case 5:
            return {"divs-nested-20000.html", nestedDivs(20'000)};
        case 6:
            return {"divs-nested-100000.html", nestedDivs(100'000)};
        default:
            return {"paragraphs-499990.html",
                    "<html><body>" + linesOf("<p>x</p>", 499'990) + "</body></html>"};
    }
}

void HostileFileOpen(benchmark::State& state) {
    App();
    const HostileFile file = hostileFile(int(state.range(0)));
    QTemporaryDir folder;
    const QString path = folder.filePath(QString::fromLatin1(file.name));
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(file.bytes) != file.bytes.size()) {
        state.SkipWithError("the file could not be written");
        return;
    }
    out.close();
    bool refused = false;
    int paragraphs = 0;
    for (auto _ : state) {
        SelfContainedDocument doc;
        doc.setUndoRedoEnabled(false);
        try {
            QString error;
            if (!DocumentFile::Read(path, doc, {}, &error)) {
                state.SkipWithError(qPrintable(error));
                return;
            }
        } catch (const DocumentLimitError&) {
            refused = true;
        }
        paragraphs = doc.blockCount();
    }
    state.SetLabel(file.name);
    state.SetBytesProcessed(state.iterations() * file.bytes.size());
    state.counters["refused"] = refused;
    state.counters["paragraphs"] = paragraphs;
}

}  // namespace

BENCHMARK(HostileFileOpen)->DenseRange(0, 7)->Unit(benchmark::kMillisecond)->Iterations(1);
