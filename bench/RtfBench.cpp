// Reading RTF: throughput on the long fixture written by LibreOffice and on a generated 10 MB
// document (formatting changes every few words, a table every page, a picture every ten pages),
// beside QTextDocument::setHtml of the same content as HTML, with the process's peak memory.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <QElapsedTimer>
#include <QFile>
#include <QTextDocument>
#include <QUrl>

#include "BenchCollection.h"
#include "formats/RtfReader.h"

namespace {

// Reads a file from the source tree's format fixtures; a missing or unreadable file gives an empty
// array, which RtfRead turns into a skip.
QByteArray fixture(const char* name) {
    QFile file(QStringLiteral(FOLIONEST_SOURCE_DIR "/tests/fixtures/formats/") +
               QLatin1String(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// One document in both forms, with the PNG bytes that the HTML's img tag reaches as the resource
// pic1.png while the RTF embeds them as hex.
struct Generated {
    QByteArray rtf;
    QString html;
    QByteArray png;
};

// The same document as RTF and as HTML, about 10 MB of RTF.
const Generated& generated() {
    // Built by the lambda on the first call only; both benchmarks then share the one copy.
    static const Generated document = [] {
        Generated made;
        made.png = fixture("html/pic1.png");
        // RTF picture data is written as hex text, two characters per byte, so each embedded
        // picture takes twice its file size in the RTF.
        const QByteArray hex = made.png.toHex();
        static const char* const kWords[] = {"garden", "notes", "water",  "seeds",  "spade",
                                             "budget", "rake",  "summer", "autumn", "harvest"};
        // Font 0 is Arial and font 1 Times New Roman; colour table entry 0 is left empty as the
        // default, so the red one is index 1, which \cf1 selects.
        QByteArray rtf =
            "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0 Arial;}{\\f1 Times New "
            "Roman;}}{\\colortbl;\\red192\\green0\\blue0;}\\margl1440\\margr1440\n";
        QString html = QStringLiteral("<html><body>");
        int word = 0;
        // The size check runs only before each page, so the RTF ends up to one page past 10 MiB.
        for (int page = 0; rtf.size() < 10 * 1024 * 1024; ++page) {
            for (int paragraph = 0; paragraph < 8; ++paragraph) {
                rtf += "\\pard\\sa120 ";
                html += QStringLiteral("<p>");
                // Twelve runs of four words per paragraph; run % 4 cycles bold, italic, red, and
                // Times at 14 pt (\fs28 counts half-points), so run 6 is kind 2, \cf1 in RTF and
                // the red span in HTML.
                for (int run = 0; run < 12; ++run) {
                    static const char* const kOn[] = {"\\b ", "\\i ", "\\cf1 ", "\\f1\\fs28 "};
                    static const char* const kHtml[] = {"<b>", "<i>",
                                                        "<span style=\"color:#c00000\">",
                                                        "<span style=\"font-family:'Times New "
                                                        "Roman'; font-size:14pt\">"};
                    static const char* const kOff[] = {"</b>", "</i>", "</span>", "</span>"};
                    const int kind = run % 4;
                    QByteArray words;
                    // The word counter carries across paragraphs and pages, so the ten words keep
                    // rotating instead of restarting each run.
                    for (int i = 0; i < 4; ++i) words += QByteArray(kWords[word++ % 10]) + ' ';
                    rtf += "{" + QByteArray(kOn[kind]) + words + "}";
                    html += QLatin1String(kHtml[kind]) + QString::fromLatin1(words) +
                            QLatin1String(kOff[kind]);
                }
                rtf += "\\par\n";
                html += QStringLiteral("</p>");
            }
            // One row of three cells per page, with cell right edges at 3000, 6000 and 9000 twips.
            rtf += "\\trowd\\trgaph108\\cellx3000\\cellx6000\\cellx9000\n";
            html += QStringLiteral("<table border=\"1\"><tr>");
            for (int cell = 0; cell < 3; ++cell) {
                rtf += "\\pard\\intbl cell " + QByteArray::number(cell) + "\\cell";
                html += QStringLiteral("<td>cell %1</td>").arg(cell);
            }
            rtf += "\\row\n";
            html += QStringLiteral("</tr></table>");
            // Pages 9, 19, 29 and so on: one picture every ten pages, the first after the tenth
            // page.
            if (page % 10 == 9) {
                rtf += "\\pard{\\pict\\pngblip\\picw64\\pich48 " + hex + "}\\par\n";
                html += QStringLiteral("<p><img src=\"pic1.png\"></p>");
            }
        }
        rtf += "}";
        html += QStringLiteral("</body></html>");
        made.rtf = rtf;
        made.html = html;
        return made;
    }();
    return document;
}

// ru_maxrss is in kilobytes on Linux, so dividing by 1024 gives megabytes; it is the peak of the
// whole process so far, including earlier benchmarks in the same run.
void peakMemory(benchmark::State& state) {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_rss_mb"] = double(usage.ru_maxrss) / 1024.0;
}

// Arg 0: the long fixture written by LibreOffice; 1: the generated 10 MB document.
void RtfRead(benchmark::State& state) {
    App();
    // Case 0 rereads the fixture on every call; case 1 uses the generated document, built once.
    const QByteArray rtf = state.range(0) == 0 ? fixture("rtf/long.rtf") : generated().rtf;
    if (rtf.isEmpty()) {
        state.SkipWithError("no RTF to read (tests/fixtures/formats/rtf/long.rtf)");
        return;
    }
    for (auto _ : state) {
        QTextDocument doc;
        if (!RtfReader::Read(rtf, doc))
            state.SkipWithError("not read");
        benchmark::DoNotOptimize(doc.characterCount());
    }
    // Counted in RTF bytes, so the reported rate is RTF throughput.
    state.SetBytesProcessed(int64_t(state.iterations()) * rtf.size());
    state.counters["rtf_mb"] = double(rtf.size()) / (1024.0 * 1024.0);
    peakMemory(state);
}

// The generated document's content as HTML, read by setHtml: the speed to match.
void RtfReadHtmlBaseline(benchmark::State& state) {
    App();
    const Generated& document = generated();
    for (auto _ : state) {
        QTextDocument doc;
        // The picture is registered before setHtml, so the img tag finds pic1.png already among
        // the document's resources.
        doc.addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("pic1.png")),
                        document.png);
        doc.setHtml(document.html);
        benchmark::DoNotOptimize(doc.characterCount());
    }
    // Counted in RTF bytes, so the two rates compare the same content.
    state.SetBytesProcessed(int64_t(state.iterations()) * document.rtf.size());
    // QString stores UTF-16, two bytes per character, so size() times 2 is the HTML's size in
    // memory.
    state.counters["html_mb"] = double(document.html.size()) * 2 / (1024.0 * 1024.0);
    peakMemory(state);
}

}  // namespace

// Registers two cases, the fixture and the generated document.
BENCHMARK(RtfRead)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(RtfReadHtmlBaseline)->Unit(benchmark::kMillisecond);
