// Opening and saving a node's document: the document stream against Qt's HTML import of the
// same content, in one run. The test document has about 1 MB of varied, formatted text and 20
// pictures of about 100 KB each (about 3 MB in all).
#include <benchmark/benchmark.h>

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QRandomGenerator>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextList>
#include <QTextTable>
#include <memory>

#include "BenchCollection.h"
#include "documents/BodyCodec.h"
#include "documents/DocumentStream.h"
#include "store/CollectionDb.h"

namespace {

// Number of pictures made, registered and placed in the text; HtmlImport uses it too, to register
// them again.
constexpr int kPictures = 20;

// Even indexes give 200 x 170 pictures and odd ones 460 x 360. These sizes pair with the PNG/JPEG
// choice in noisyPicture and with the extension in pictureName.
int pictureWidth(int index) {
    return index % 2 == 0 ? 200 : 460;
}

int pictureHeight(int index) {
    return index % 2 == 0 ? 170 : 360;
}

// A noisy picture (so that it does not compress away) of about 100 KB.
QByteArray noisyPicture(int index) {
    // Even indexes are saved as PNG and odd ones as JPEG.
    const bool png = index % 2 == 0;
    const int width = pictureWidth(index);
    const int height = pictureHeight(index);
    QImage image(width, height, QImage::Format_RGB32);
    // Seeded by the index, so each picture is the same on every run but differs from the others.
    QRandomGenerator random(quint32(1000 + index));
    for (int y = 0; y < height; ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const quint32 noise = random.generate();
            // Red is an x gradient shifted by the index, green a y gradient, each XORed with six
            // random bits; blue is a full random byte.
            line[x] = qRgb(((x + index * 40) & 0xFF) ^ (noise & 0x3F),
                           ((y * 2) & 0xFF) ^ ((noise >> 8) & 0x3F), int((noise >> 16) & 0xFF));
        }
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, png ? "PNG" : "JPEG", 90);
    return bytes;
}

QString pictureName(int index) {
    // The extension matches the format noisyPicture uses for the same index, e.g. index 3 gives
    // "picture-3.jpg".
    return QStringLiteral("picture-%1.%2").arg(index).arg(index % 2 == 0 ? "png" : "jpg");
}

// Built once and shared by every benchmark. pictures holds the encoded bytes in index order so
// HtmlImport can register them again, and pictureBytes is their sum, reported by describe.
struct TestDocument {
    QTextDocument* doc = nullptr;  // kept for the whole run
    std::vector<QByteArray> pictures;
    qsizetype pictureBytes = 0;
};

// About 1 MB of text in paragraphs of 200 to 1200 characters, with headings, formatted runs,
// links, lists, a few tables and the 20 pictures spread through the text.
const TestDocument& testDocument() {
    static TestDocument made;
    // A non-null doc means the document was already built.
    if (made.doc)
        return made;
    made.doc = new QTextDocument;
    QTextDocument& doc = *made.doc;
    for (int i = 0; i < kPictures; ++i) {
        made.pictures.push_back(noisyPicture(i));
        made.pictureBytes += made.pictures.back().size();
        if (qEnvironmentVariableIsSet("BENCH_TRACE"))
            fprintf(stderr, "picture %d: %lld bytes\n", i, qlonglong(made.pictures.back().size()));
        // Pictures are registered before any text, so the image formats inserted later can refer
        // to them by name.
        DocumentStream::AddPicture(doc, pictureName(i), made.pictures.back());
    }
    // A fixed seed makes the text identical on every run. NodeSave depends on this when it
    // compares its saved stream with a fresh save of this document.
    QRandomGenerator random(42);
    QTextCursor c(&doc);
    // All insertions form one edit block and so one undo step.
    c.beginEditBlock();
    QTextCharFormat plain;
    plain.setFontFamilies({QStringLiteral("DejaVu Sans")});
    plain.setFontPointSize(10);
    QTextCharFormat heading = plain;
    heading.setFontPointSize(16);
    heading.setFontWeight(QFont::Bold);
    QTextCharFormat bold = plain;
    bold.setFontWeight(QFont::Bold);
    QTextCharFormat italic = plain;
    italic.setFontItalic(true);
    QTextCharFormat red = plain;
    red.setForeground(QColor(180, 0, 0));
    QTextCharFormat marked = plain;
    marked.setBackground(QColor(255, 255, 150));
    QTextCharFormat link = plain;
    link.setAnchor(true);
    link.setFontUnderline(true);
    link.setForeground(QColor(0, 0, 200));
    const QTextCharFormat* styles[] = {&bold, &italic, &red, &marked};
    QTextBlockFormat justified;
    justified.setAlignment(Qt::AlignJustify);
    justified.setBottomMargin(4);
    QTextBlockFormat indented = justified;
    indented.setLeftMargin(20);
    indented.setTextIndent(12);

    qsizetype characters = 0;
    int paragraph = 0;
    int picture = 0;
    bool first = true;
    // Only inserted text is counted here: titles, list and cell text, and paragraph words with
    // their separators. Images and block breaks are not counted.
    while (characters < 1000 * 1000) {
        ++paragraph;
        // Paragraphs 1, 13, 25, … become headings. The first heading reuses the document's
        // existing empty block; later ones open a new block. The title number is paragraph / 12 +
        // 1, so paragraph 13 gives "Section 2".
        if (paragraph % 12 == 1) {
            if (!first)
                c.insertBlock(QTextBlockFormat(), heading);
            QTextBlockFormat h;
            h.setHeadingLevel(2);
            h.setTopMargin(10);
            c.setBlockFormat(h);
            const QString title = QStringLiteral("Section %1").arg(paragraph / 12 + 1);
            c.insertText(title, heading);
            characters += title.size();
            first = false;
            continue;
        }
        // The heading test comes first, so paragraph 37 (37 % 12 == 1) is a heading. The first
        // list is at 74, decimal because 74 is even; the next is at 111, with discs.
        if (paragraph % 37 == 0) {
            QTextListFormat lf;
            lf.setStyle(paragraph % 2 ? QTextListFormat::ListDisc : QTextListFormat::ListDecimal);
            c.insertBlock(QTextBlockFormat(), plain);
            // createList turns the current block into the first item; items 1 to 4 each get a new
            // block that is added to the list.
            QTextList* list = c.createList(lf);
            for (int item = 0; item < 5; ++item) {
                if (item > 0) {
                    c.insertBlock(QTextBlockFormat(), plain);
                    list->add(c.block());
                }
                const QString text =
                    QStringLiteral("List item %1 of paragraph %2").arg(item).arg(paragraph);
                c.insertText(text, plain);
                characters += text.size();
            }
            continue;
        }
        // Paragraphs 150, 300, … become 6 x 4 tables, since none of them is caught by the heading
        // or list tests.
        if (paragraph % 150 == 0) {
            QTextTableFormat tf;
            tf.setBorder(1);
            tf.setCellPadding(3);
            tf.setHeaderRowCount(1);
            c.insertBlock(QTextBlockFormat(), plain);
            QTextTable* table = c.insertTable(6, 4, tf);
            for (int r = 0; r < 6; ++r)
                for (int col = 0; col < 4; ++col) {
                    const QString text =
                        QStringLiteral("r%1 c%2 %3")
                            .arg(r)
                            .arg(col)
                            .arg(BenchWords()[int(random.bounded(BenchWords().size()))]);
                    // Each cell is written through its own cursor, and the header row is bold.
                    table->cellAt(r, col).firstCursorPosition().insertText(text,
                                                                           r == 0 ? bold : plain);
                    characters += text.size();
                }
            // Moves the main cursor past the table, so the next block starts after it and not in a
            // cell.
            c.movePosition(QTextCursor::End);
            continue;
        }
        // Every fifth paragraph is indented; the others are only justified.
        c.insertBlock(paragraph % 5 == 0 ? indented : justified, plain);
        // The target is 200 to 1199 characters. written counts each word plus one space, so a
        // paragraph can overshoot the target by up to one word.
        const int length = int(random.bounded(200, 1200));
        QString run;
        int written = 0;
        int sinceStyle = 0;
        while (written < length) {
            const QString& word = BenchWords()[int(random.bounded(BenchWords().size()))];
            // A styled word appears only after more than 12 plain words, and then with a 1 in 4
            // chance. The pending plain run is inserted first, so the text keeps its order.
            if (++sinceStyle > 12 && random.bounded(4) == 0) {
                c.insertText(run, plain);
                run.clear();
                // One styled word in ten becomes a link, with the word as its target.
                if (random.bounded(10) == 0) {
                    QTextCharFormat target = link;
                    target.setAnchorHref(QStringLiteral("https://example.org/%1").arg(word));
                    c.insertText(word, target);
                } else {
                    c.insertText(word, *styles[random.bounded(4)]);
                }
                // The next plain run starts with the space that separates it from the styled word.
                run = QStringLiteral(" ");
                sinceStyle = 0;
            } else {
                run += word;
                run += u' ';
            }
            written += int(word.size()) + 1;
        }
        run += u'.';
        c.insertText(run, plain);
        // The +1 counts the closing period.
        characters += written + 1;
        // Every 24th paragraph gets the next picture, at its display size, after a space. Stops
        // once all 20 are placed.
        if (paragraph % 24 == 0 && picture < kPictures) {
            QTextImageFormat image;
            image.setName(pictureName(picture));
            image.setWidth(pictureWidth(picture));
            image.setHeight(pictureHeight(picture));
            c.insertText(QStringLiteral(" "), plain);
            c.insertImage(image);
            ++picture;
        }
    }
    // Pictures left over go at the end.
    while (picture < kPictures) {
        // Pictures not placed in the text get a fixed 100 x 80 display size.
        QTextImageFormat image;
        image.setName(pictureName(picture));
        image.setWidth(100);
        image.setHeight(80);
        c.insertImage(image);
        ++picture;
    }
    c.endEditBlock();
    return made;
}

const QByteArray& testBody() {
    static const QByteArray body =
        BodyCodec::CompressStream(DocumentStream::Save(*testDocument().doc), 2);
    return body;
}

// The main window's editor: shown (offscreen) at a usual size, so that layout wraps lines.
QTextEdit& editor() {
    // Created once, sized 900 x 700, shown, and given one round of events, so the viewport has
    // real geometry before any measurement.
    static QTextEdit* edit = [] {
        auto* e = new QTextEdit;
        e->resize(900, 700);
        e->show();
        QCoreApplication::processEvents();
        return e;
    }();
    return *edit;
}

void layOut(QTextDocument* doc) {
    // Asking for documentSize makes the layout cover the whole document.
    benchmark::DoNotOptimize(doc->documentLayout()->documentSize());
}

void describe(benchmark::State& state) {
    const TestDocument& t = testDocument();
    state.counters["text_chars"] = double(t.doc->characterCount());
    state.counters["picture_bytes"] = double(t.pictureBytes);
    // The stream size comes from a fresh save each time describe runs.
    state.counters["stream_bytes"] = double(DocumentStream::Save(*t.doc).size());
    state.counters["body_bytes"] = double(testBody().size());
}

using Clock = QElapsedTimer;

// Expand the body, load it into the editor and lay the whole document out. first_screen_ms is
// the time until the part in view is laid out, which is what the editor needs before it can
// paint; QTextDocumentLayout lays out the rest in steps from the event loop.
void NodeChange(benchmark::State& state) {
    // Makes sure the QApplication exists before any widget or document is used.
    App();
    const QByteArray& body = testBody();
    QTextEdit& edit = editor();
    double inflate = 0, load = 0, firstScreen = 0, layout = 0;
    for (auto _ : state) {
        Clock clock;
        clock.start();
        const QByteArray stream = BodyCodec::DecompressStream(body);
        inflate += double(clock.nsecsElapsed());
        clock.restart();
        DocumentStream::Load(stream, *edit.document());
        load += double(clock.nsecsElapsed());
        clock.restart();
        // The hit test at the viewport's lower edge needs layout only as far as the visible part.
        // Its time becomes firstScreen.
        benchmark::DoNotOptimize(edit.document()->documentLayout()->hitTest(
            QPointF(0, edit.viewport()->height()), Qt::FuzzyHit));
        firstScreen += double(clock.nsecsElapsed());
        // The clock is not restarted after the hit test, so layout covers the hit test and the
        // rest of the layout together.
        layOut(edit.document());
        layout += double(clock.nsecsElapsed());
    }
    // The sums are in nanoseconds. Dividing by iterations × 1e6 gives milliseconds per iteration;
    // for example, 90,000,000 ns over 3 iterations gives 30 ms.
    const double n = double(state.iterations()) * 1e6;
    state.counters["inflate_ms"] = inflate / n;
    state.counters["load_ms"] = load / n;
    state.counters["layout_ms"] = layout / n;
    // first_screen_ms adds expansion, loading and the visible part's layout: everything before the
    // editor can paint.
    state.counters["first_screen_ms"] = (inflate + load + firstScreen) / n;
    describe(state);
}

void HtmlImport(benchmark::State& state) {
    App();
    const TestDocument& t = testDocument();
    // The HTML is produced once, outside the loop, from the same document that gives the stream.
    const QString html = t.doc->toHtml();
    QTextEdit& edit = editor();
    QTextDocument* doc = edit.document();
    double import = 0, layout = 0;
    for (auto _ : state) {
        Clock clock;
        clock.start();
        // The pictures are registered again after the clear, before setHtml names them, so each
        // iteration repeats the same work.
        doc->clear();
        for (int i = 0; i < kPictures; ++i)
            doc->addResource(QTextDocument::ImageResource, QUrl(pictureName(i)), t.pictures[i]);
        doc->setHtml(html);
        import += double(clock.nsecsElapsed());
        clock.restart();
        layOut(doc);
        layout += double(clock.nsecsElapsed());
    }
    const double n = double(state.iterations()) * 1e6;
    state.counters["import_ms"] = import / n;
    state.counters["layout_ms"] = layout / n;
    state.counters["html_chars"] = double(html.size());
}

void NodeSave(benchmark::State& state) {
    App();
    // The editor's document as the program holds it: loaded from a body and laid out.
    QTextEdit& edit = editor();
    // Setup before the loop: the document is loaded from the compressed body and fully laid out,
    // as it would be in the editor.
    DocumentStream::Load(BodyCodec::DecompressStream(testBody()), *edit.document());
    layOut(edit.document());
    const QString path = QDir::temp().filePath(QStringLiteral("folionest-bench-save.fnd"));
    QFile::remove(path);
    CollectionDb::CreateEmpty(path);
    CollectionDb db(path);
    // One node is made once; every iteration rewrites its body.
    const NodeId id = db.insertNode(0, QStringLiteral("bench"));
    double save = 0, compress = 0, write = 0;
    // Declared outside the loop so the last saved stream can be checked after the timing.
    QByteArray stream;
    for (auto _ : state) {
        Clock clock;
        clock.start();
        stream = DocumentStream::Save(*edit.document());
        save += double(clock.nsecsElapsed());
        clock.restart();
        const QByteArray body = BodyCodec::CompressStream(stream, 2);
        compress += double(clock.nsecsElapsed());
        clock.restart();
        db.writeBody(id, body);
        write += double(clock.nsecsElapsed());
    }
    const double n = double(state.iterations()) * 1e6;
    state.counters["save_ms"] = save / n;
    state.counters["compress_ms"] = compress / n;
    state.counters["write_ms"] = write / n;
    // Loading the body and saving it again must reproduce the stream of the original test document
    // byte for byte.
    if (stream != DocumentStream::Save(*testDocument().doc))
        state.SkipWithError("the saved stream differs from the original");
    QFile::remove(path);
}

void PlainTextRecord(benchmark::State& state) {
    App();
    const QByteArray& body = testBody();
    // Extracts plain text directly from the compressed body, without loading it into a document.
    for (auto _ : state) benchmark::DoNotOptimize(DocumentStream::PlainTextOfBody(body));
}

void FullDecompress(benchmark::State& state) {
    App();
    const QByteArray& body = testBody();
    for (auto _ : state) benchmark::DoNotOptimize(BodyCodec::DecompressStream(body));
}

}  // namespace

BENCHMARK(NodeChange)->Unit(benchmark::kMillisecond);
BENCHMARK(HtmlImport)->Unit(benchmark::kMillisecond);
BENCHMARK(NodeSave)->Unit(benchmark::kMillisecond);
BENCHMARK(PlainTextRecord)->Unit(benchmark::kMillisecond);
BENCHMARK(FullDecompress)->Unit(benchmark::kMillisecond);
namespace {
// A fresh QTextDocument each iteration, attached to no editor, so this times loading alone plus
// the document's destruction.
void ZZLoadPlainDoc(benchmark::State& state) {
    App();
    const QByteArray stream = BodyCodec::DecompressStream(testBody());
    for (auto _ : state) {
        QTextDocument doc;
        DocumentStream::Load(stream, doc);
    }
}
}  // namespace
BENCHMARK(ZZLoadPlainDoc)->Unit(benchmark::kMillisecond);
