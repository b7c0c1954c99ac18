// The editor with a large document: the delay from a key press until the screen shows it, and
// making the whole document bold (and undoing that) as the Bold command does. The document has
// about 1,000,000 characters of formatted text, 20 tables and 20 pictures; the editor is shown
// offscreen at 800 x 600.
#include <benchmark/benchmark.h>

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QRandomGenerator>
#include <QScrollBar>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>
#include <algorithm>
#include <ctime>
#include <numeric>

#include "BenchCollection.h"
#include "SilentPrompter.h"
#include "actions/ActionRegistry.h"
#include "documents/DocumentStream.h"
#include "editor/EditorFormatter.h"
#include "editor/RichTextEditor.h"
#include "editor/actions/EditorActions.h"

namespace {

constexpr int kCharacters = 1000 * 1000;
constexpr int kTables = 20;
constexpr int kPictures = 20;

QByteArray picture(int index) {
    QImage image(index % 2 ? 320 : 180, index % 2 ? 200 : 140, QImage::Format_RGB32);
    QRandomGenerator random(quint32(7 + index));
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb(x & 0xFF, (y * 3) & 0xFF, int(random.bounded(256))));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, index % 2 ? "JPEG" : "PNG", 85);
    return bytes;
}

// Paragraphs of 200 to 1200 characters with bold, italic and coloured words; a 4 x 4 table and
// a picture every 1/20 of the text.
void fill(QTextDocument& doc) {
    for (int i = 0; i < kPictures; ++i)
        DocumentStream::AddPicture(doc, QStringLiteral("picture-%1").arg(i), picture(i));
    QRandomGenerator random(11);
    QTextCharFormat plain;
    plain.setFontFamilies({QStringLiteral("DejaVu Sans")});
    plain.setFontPointSize(10);
    QTextCharFormat bold = plain;
    bold.setFontWeight(QFont::Bold);
    QTextCharFormat italic = plain;
    italic.setFontItalic(true);
    QTextCharFormat red = plain;
    red.setForeground(QColor(180, 0, 0));
    const QTextCharFormat* styles[] = {&bold, &italic, &red};
    const QStringList& words = BenchWords();

    QTextCursor c(&doc);
    c.beginEditBlock();
    int characters = 0;
    int placed = 0;
    while (characters < kCharacters) {
        if (characters > 0)
            c.insertBlock(QTextBlockFormat(), plain);
        const int length = int(random.bounded(200, 1200));
        QString run;
        for (int written = 0; written < length;) {
            const QString& word = words[int(random.bounded(words.size()))];
            if (random.bounded(16) == 0) {
                c.insertText(run, plain);
                c.insertText(word, *styles[random.bounded(3)]);
                run = QStringLiteral(" ");
            } else {
                run += word + u' ';
            }
            written += int(word.size()) + 1;
        }
        c.insertText(run, plain);
        characters += length;
        if (placed < kTables && characters > (placed + 1) * (kCharacters / (kTables + 1))) {
            QTextImageFormat image;
            image.setName(QStringLiteral("picture-%1").arg(placed));
            c.insertImage(image);
            c.insertBlock(QTextBlockFormat(), plain);
            QTextTableFormat tableFormat;
            tableFormat.setBorder(1);
            tableFormat.setCellPadding(3);
            QTextTable* table = c.insertTable(4, 4, tableFormat);
            for (int r = 0; r < 4; ++r)
                for (int col = 0; col < 4; ++col)
                    table->cellAt(r, col).firstCursorPosition().insertText(
                        QStringLiteral("row %1 column %2").arg(r).arg(col), plain);
            c.movePosition(QTextCursor::End);
            ++placed;
        }
    }
    c.endEditBlock();
    doc.clearUndoRedoStacks();
    doc.setModified(false);
}

// Counts the paints of the editor's viewport.
class PaintCounter final : public QObject {
public:
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

// The editor with the program's commands attached: as in the program, their states are
// brought up to date at every caret move and format change.
struct BenchEditor {
    RichTextEditor editor;
    PaintCounter counter;
    ActionRegistry registry;
    SilentPrompter prompter;
    EditorActions commands{{registry, editor, prompter, nullptr, AppPaths(QDir::tempPath() + u'/')},
                           nullptr};
    BenchEditor() {
        fill(*editor.document());
        editor.resize(800, 600);
        editor.show();
        editor.viewport()->installEventFilter(&counter);
        // Laid out in full before measuring, as after the editor has been idle a moment.
        benchmark::DoNotOptimize(editor.document()->documentLayout()->documentSize());
        QCoreApplication::processEvents();
    }
    void caretToMiddle() {
        QTextCursor middle(editor.document());
        middle.setPosition(editor.document()->characterCount() / 2);
        middle.movePosition(QTextCursor::EndOfWord);
        editor.setTextCursor(middle);
        editor.ensureCursorVisible();
        waitForPaint();
    }
    // Runs the event loop until the viewport has painted what changed.
    void waitForPaint() {
        const int before = counter.paints;
        for (int round = 0; round < 100 && counter.paints == before; ++round)
            QCoreApplication::processEvents();
    }
};

BenchEditor& benchEditor() {
    App();
    static BenchEditor* made = new BenchEditor;
    return *made;
}

// Wall time and this thread's processor time of one measured step, in milliseconds. On a busy
// machine the wall time includes waiting for a core; the processor time does not.
class StepClock {
public:
    StepClock() { restart(); }
    void restart() {
        m_wall.start();
        m_cpu = CpuNow();
    }
    double wallMs() const { return double(m_wall.nsecsElapsed()) / 1e6; }
    double cpuMs() const { return CpuNow() - m_cpu; }

private:
    static double CpuNow() {
        timespec now{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
    }
    QElapsedTimer m_wall;
    double m_cpu = 0;
};

struct Samples {
    std::vector<double> wall;
    std::vector<double> cpu;
    void add(const StepClock& clock) {
        wall.push_back(clock.wallMs());
        cpu.push_back(clock.cpuMs());
    }
};

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

void report(benchmark::State& state, const std::string& name, const std::vector<double>& ms) {
    state.counters[name + "_median_ms"] = median(ms);
    state.counters[name + "_worst_ms"] = *std::max_element(ms.begin(), ms.end());
    state.counters[name + "_mean_ms"] =
        std::accumulate(ms.begin(), ms.end(), 0.0) / double(ms.size());
}

void report(benchmark::State& state, const std::string& name, const Samples& samples) {
    report(state, name, samples.wall);
    report(state, name + "_cpu", samples.cpu);
}

// One key press each iteration: a letter, then a backspace, so that the document stays the
// same; timed from the key event until the viewport has painted.
void TypingLatency(benchmark::State& state) {
    BenchEditor& bench = benchEditor();
    RichTextEditor& editor = bench.editor;
    bench.caretToMiddle();
    Samples samples;
    bool letter = true;
    for (auto _ : state) {
        const StepClock clock;
        if (letter)
            QTest::keyClick(&editor, Qt::Key_X);
        else
            QTest::keyClick(&editor, Qt::Key_Backspace);
        bench.waitForPaint();
        samples.add(clock);
        letter = !letter;
    }
    report(state, "key", samples);
    state.counters["characters"] = double(editor.document()->characterCount());
    if (editor.document()->isUndoAvailable())
        editor.document()->clearUndoRedoStacks();
}

// Select all, bold through the Bold command's path, then undo; each until the screen shows it.
void FormatWholeDocument(benchmark::State& state) {
    BenchEditor& bench = benchEditor();
    RichTextEditor& editor = bench.editor;
    bench.caretToMiddle();
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    Samples boldMs, undoMs, restOfLayoutMs;
    for (auto _ : state) {
        editor.selectAll();
        StepClock clock;
        EditorFormatter(editor).mergeCharFormat(bold);
        bench.waitForPaint();
        boldMs.add(clock);
        // Whatever layout Qt left for later.
        clock.restart();
        benchmark::DoNotOptimize(editor.document()->documentLayout()->documentSize());
        restOfLayoutMs.add(clock);
        clock.restart();
        editor.document()->undo();
        bench.waitForPaint();
        undoMs.add(clock);
        state.PauseTiming();
        benchmark::DoNotOptimize(editor.document()->documentLayout()->documentSize());
        bench.caretToMiddle();
        state.ResumeTiming();
    }
    report(state, "bold", boldMs);
    report(state, "undo", undoMs);
    report(state, "rest_of_layout", restOfLayoutMs);
}

}  // namespace

BENCHMARK(TypingLatency)->Iterations(400)->Unit(benchmark::kMillisecond);
BENCHMARK(FormatWholeDocument)->Iterations(5)->Unit(benchmark::kMillisecond);
