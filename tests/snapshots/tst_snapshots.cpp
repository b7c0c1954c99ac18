/*
 * Tests for the document and tree snapshots, for the preview dialog's zoom and saving, for file
 * naming, and for the commands that open the preview. The document and tree tests build real
 * widgets, wait until they are exposed, and compare pixels against the layout or a screen grab.
 * Saved JPEGs are decoded again with libjpeg from memory, and errors are caught with setjmp and
 * longjmp. A ScriptedPrompter supplies queued file names, save filter indices and dialog handlers,
 * and records every prompt it shows, so each test clicks a button and then checks prompter.shown.
 * initTestCase loads the English(US) language file before any test compares translated texts.
 */
#include <QAbstractTextDocumentLayout>
#include <QPushButton>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextEdit>
#include <QTextLayout>
#include <QTreeView>
#include <QtTest>

#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

#include "config/Translation.h"
#include "snapshots/DocumentSnapshot.h"
#include "snapshots/SnapshotCommands.h"
#include "snapshots/SnapshotFile.h"
#include "snapshots/SnapshotPreview.h"
#include "snapshots/TreeSnapshot.h"
#include "support/ScriptedPrompter.h"
#include "support/TempProgramFolder.h"

namespace {

// What libjpeg reads back from a file.
struct DecodedJpeg {
    // Stays false unless decoding reached the last scanline, or when libjpeg reported an error.
    bool ok = false;
    int width = 0, height = 0, components = 0;
    // Starts true, so a read that stops before the header is never taken for a baseline file.
    bool progressive = true;
    int firstLuminanceStep = 0;  // the DC step of the luminance table, 3 at quality 90
};

// manager must stay the first member: info->err points at it, and jumpBack casts that pointer back
// to the whole struct to reach jump.
struct JumpBack {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

// Installed as error_exit, which libjpeg calls on a fatal error and which must not return. It
// jumps back into decodeJpeg so that a bad file gives ok == false instead of libjpeg's default
// exit of the process.
void jumpBack(j_common_ptr info) {
    std::longjmp(reinterpret_cast<JumpBack*>(info->err)->jump, 1);
}

// Reads the header fields, then decodes every scanline so that damage after the header is also
// reported as a failure.
DecodedJpeg decodeJpeg(const QByteArray& bytes) {
    DecodedJpeg result;
    jpeg_decompress_struct info;
    JumpBack errors;
    info.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = jumpBack;
    // setjmp returns nonzero only after jumpBack. The decompressor is destroyed before the failed
    // result is returned.
    if (setjmp(errors.jump)) {
        jpeg_destroy_decompress(&info);
        result.ok = false;
        return result;
    }
    jpeg_create_decompress(&info);
    // Reads straight from the QByteArray's buffer, so bytes must outlive the decoding.
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(bytes.constData()),
                 static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&info, TRUE);
    result.width = int(info.image_width);
    result.height = int(info.image_height);
    result.components = info.num_components;
    result.progressive = info.progressive_mode;
    // A missing first quantisation table gives 0 instead of a dereference.
    result.firstLuminanceStep = info.quant_tbl_ptrs[0] ? info.quant_tbl_ptrs[0]->quantval[0] : 0;
    jpeg_start_decompress(&info);
    // One row buffer is reused for every scanline. The pixels are thrown away, because only a
    // complete decode matters here.
    std::vector<unsigned char> line(std::size_t(info.output_width) * info.output_components);
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = line.data();
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    result.ok = true;
    return result;
}

QByteArray fileBytes(const QString& path) {
    QFile file(path);
    // Returns an empty array when the file cannot be opened.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A colour as a 16-bit picture keeps it.
QRgb in16Bits(QRgb color) {
    // A round trip through a 1x1 RGB16 image rounds the colour to 5-6-5 bits, so it compares equal
    // with pixels read from RGB16 snapshots.
    QImage one(1, 1, QImage::Format_RGB16);
    one.fill(QColor(color));
    return one.pixel(0, 0);
}

QRgb rowColor(int row) {
    // Gives each row its own colour, so a band taken from the wrong row shows. For example, row 3
    // gives (111, 303 % 256 = 47, 255 - 159 = 96).
    return qRgb((row * 37) % 256, (row * 101) % 256, 255 - (row * 53) % 256);
}

// A tree of rows, each filled with a colour of its own, shown at a fixed size.
struct ColouredTree {
    // Declared before view, so the view is destroyed before the model it shows.
    QStandardItemModel model;
    QTreeView view;

    // The model takes ownership of each appended item. No selection, no focus frame and no
    // horizontal scroll bar means that only the row colours fill the viewport.
    ColouredTree(int rows, QSize size) {
        for (int row = 0; row < rows; ++row) {
            auto* item = new QStandardItem;
            item->setBackground(QColor(rowColor(row)));
            model.appendRow(item);
        }
        view.setModel(&model);
        view.setHeaderHidden(true);
        // Every row gets the same height, which rowHeight relies on when it measures row 0 only.
        view.setUniformRowHeights(true);
        view.setSelectionMode(QAbstractItemView::NoSelection);
        view.setFocusPolicy(Qt::NoFocus);
        view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view.resize(size);
        view.show();
    }
    // Height of the first row, which holds for all rows because uniform row heights are set.
    int rowHeight() const { return view.visualRect(model.index(0, 0)).height(); }
};

// Counts pixels darker than mid grey in a part of a picture.
int darkPixels(const QImage& picture, const QRect& area) {
    int dark = 0;
    const QRect inside = area & picture.rect();
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            if (qGray(picture.pixel(x, y)) < 128)
                ++dark;
    return dark;
}

}  // namespace

class TestSnapshots : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void documentSnapshot_data();
    void documentSnapshot();
    void documentSnapshotLeavesOutSpellingMarks();
    void shortTreeIsItsClientArea();
    void longTreeIsStitchedRowByRow_data();
    void longTreeIsStitchedRowByRow();
    void zoomStopsAtItsLimits();
    void zoomNeverLosesAWidePicture();
    void fileNames_data();
    void fileNames();
    void savesJpeg();
    void savesBitmap();
    void failedSaveIsReported_data();
    void failedSaveIsReported();
    void cancelledSaveKeepsThePreviewOpen();
    void commandsShowThePreview();
    void treeWithNoClientAreaIsReported();

private:
    // Program folder with language files, kept for the whole test run.
    TempProgramFolder m_folder{TempProgramFolder::WithLanguages};
};

void TestSnapshots::initTestCase() {
    // Must run before any test calls ReadTranslation.
    Translation::SetLanguageFile(m_folder.paths().languageFile("English(US)"));
}

void TestSnapshots::documentSnapshot_data() {
    QTest::addColumn<int>("paragraphs");
    // Three paragraphs fit in one page. Four hundred are many pages tall.
    QTest::newRow("short") << 3;
    QTest::newRow("long") << 400;
}

void TestSnapshots::documentSnapshot() {
    QFETCH(int, paragraphs);
    QTextEdit editor;
    editor.resize(400, 300);
    QStringList lines;
    for (int i = 0; i < paragraphs; ++i) lines << QStringLiteral("Paragraph %1 of the text").arg(i);
    editor.setPlainText(lines.join(u'\n'));
    editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    // Scrolled to the bottom first, so the check below shows that the snapshot leaves the scroll
    // bar at the top.
    editor.verticalScrollBar()->setValue(editor.verticalScrollBar()->maximum());

    const QImage picture = TakeDocumentSnapshot(editor);
    QCOMPARE(picture.format(), QImage::Format_RGB16);
    const QSizeF laidOut = editor.document()->size();
    // Size is the laid-out document size rounded up. For example, a width of 380.2 gives 381.
    QCOMPARE(picture.size(), QSize(qCeil(laidOut.width()), qCeil(laidOut.height())));
    QCOMPARE(editor.verticalScrollBar()->value(), 0);
    // Only the long document is checked this way: a picture over ten viewports high shows that the
    // whole document was painted, not just the visible page.
    if (paragraphs > 100)
        QVERIFY(picture.height() > 10 * editor.viewport()->height());
    // Every paragraph is painted where the layout put it, the last one as well as the first.
    QAbstractTextDocumentLayout* layout = editor.document()->documentLayout();
    // More than 20 dark pixels inside a block's rectangle means its text was painted there.
    for (const QTextBlock& block :
         {editor.document()->firstBlock(), editor.document()->lastBlock()})
        QVERIFY(darkPixels(picture, layout->blockBoundingRect(block).toRect()) > 20);
    // Nothing below the last paragraph.
    const QRectF last = layout->blockBoundingRect(editor.document()->lastBlock());
    // The area starts one pixel below the last block and runs past the picture's bottom.
    // darkPixels clips it.
    QCOMPARE(
        darkPixels(picture, QRect(0, qCeil(last.bottom()) + 1, picture.width(), picture.height())),
        0);
}

// Checks that spell-check underlines, which live only in the shown layout's formats, do not reach
// the picture.
void TestSnapshots::documentSnapshotLeavesOutSpellingMarks() {
    QTextEdit editor;
    editor.resize(400, 300);
    editor.setPlainText(QStringLiteral("Some wrongg wordds in a line\nand more"));
    editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    const QImage unmarked = TakeDocumentSnapshot(editor);
    // Marks as the spell checker puts them: formats of the shown layout only.
    const QTextBlock block = editor.document()->firstBlock();
    QTextLayout::FormatRange mark;
    // Start 5 and length 13 cover "wrongg wordds" exactly.
    mark.start = 5;
    mark.length = 13;
    mark.format.setUnderlineStyle(QTextCharFormat::SpellCheckUnderline);
    mark.format.setUnderlineColor(Qt::red);
    block.layout()->setFormats({mark});
    // Marks the block dirty so that the next paint uses the added format.
    editor.document()->markContentsDirty(block.position(), block.length());
    const QImage shot = TakeDocumentSnapshot(editor);
    QVERIFY(!shot.isNull());
    // The picture taken with marks must equal the one taken without them, pixel for pixel.
    QCOMPARE(shot, unmarked);
    // The editor still shows them.
    QCOMPARE(block.layout()->formats().size(), 1);
}

void TestSnapshots::shortTreeIsItsClientArea() {
    ColouredTree tree(5, QSize(200, 300));
    QVERIFY(QTest::qWaitForWindowExposed(&tree.view));
    // A maximum of 0 means all five rows fit, so there is nothing to stitch.
    QCOMPARE(tree.view.verticalScrollBar()->maximum(), 0);
    const QImage picture = TakeTreeSnapshot(tree.view);
    QCOMPARE(picture.format(), QImage::Format_RGB16);
    QCOMPARE(picture.size(), tree.view.viewport()->size());
    // The screen grab is converted to RGB16 so that it compares pixel for pixel with the snapshot.
    const QImage screen =
        tree.view.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB16);
    QCOMPARE(picture, screen);
}

void TestSnapshots::longTreeIsStitchedRowByRow_data() {
    QTest::addColumn<int>("rows");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("scrollPerPixel");
    // The second row gives a viewport only a few rows high. The third is shown while scrolling per
    // pixel.
    QTest::newRow("120 rows") << 120 << QSize(200, 300) << false;
    QTest::newRow("40 rows, a page of few rows") << 40 << QSize(150, 97) << false;
    QTest::newRow("scrolled by pixels on screen") << 60 << QSize(200, 250) << true;
}

void TestSnapshots::longTreeIsStitchedRowByRow() {
    QFETCH(int, rows);
    QFETCH(QSize, size);
    QFETCH(bool, scrollPerPixel);
    ColouredTree tree(rows, size);
    // Set before showing, so the view is on screen in per-pixel mode.
    if (scrollPerPixel)
        tree.view.setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    QVERIFY(QTest::qWaitForWindowExposed(&tree.view));
    // In per-item mode the scroll bar counts rows, so maximum is the top row of the last page and
    // pageStep is the rows per page. The original mode is put back afterwards.
    tree.view.setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    QScrollBar* bar = tree.view.verticalScrollBar();
    const int lastTop = bar->maximum(), pageRows = bar->pageStep();
    if (scrollPerPixel)
        tree.view.setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    QVERIFY(lastTop > 0);
    // Rows above the last page plus rows on it make all rows. For example, 120 rows with 13 to a
    // page give a maximum of 107.
    QCOMPARE(lastTop + pageRows, rows);
    const QSize client = tree.view.viewport()->size();
    // Height of one band in the picture. For example, a client 298 high with 14 rows a page gives
    // 298 / 14 + 1 = 22.
    const int band = client.height() / pageRows + 1;
    const int rowHeight = tree.rowHeight();

    const QImage picture = TakeTreeSnapshot(tree.view);
    QCOMPARE(picture.format(), QImage::Format_RGB16);
    // Two pixels are cut from the width and the height. With the numbers above and lastTop 106,
    // the height is 22 * 106 + 298 - 2 = 2628.
    QCOMPARE(picture.size(), QSize(client.width() - 2, band * lastTop + client.height() - 2));
    // Each band holds its row at the top, read from 2 pixels below the screen's top; the last
    // page follows whole.
    const int x = client.width() / 2;
    for (int row = 0; row < rows; ++row) {
        // Reads the middle of each row, moved 2 up for the trimmed top. With a band of 22 and rows
        // 21 high, row 3 is read at y = 66 + 10 - 2 = 74.
        const int y = row < lastTop
                          ? band * row + rowHeight / 2 - 2
                          : band * lastTop + (row - lastTop) * rowHeight + rowHeight / 2 - 2;
        QVERIFY2(picture.pixel(x, y) == in16Bits(rowColor(row)),
                 qPrintable(QStringLiteral("row %1 at y %2").arg(row).arg(y)));
    }
    // The tree stays on its last page, scrolled as before.
    QCOMPARE(tree.view.verticalScrollMode(),
             scrollPerPixel ? QAbstractItemView::ScrollPerPixel : QAbstractItemView::ScrollPerItem);
    // The scroll bar is back at its maximum, and the last row is inside the viewport.
    QCOMPARE(bar->value(), bar->maximum());
    QVERIFY(
        tree.view.viewport()->rect().contains(tree.view.visualRect(tree.model.index(rows - 1, 0))));
}

void TestSnapshots::zoomStopsAtItsLimits() {
    ScriptedPrompter prompter;
    QImage picture(100, 80, QImage::Format_RGB16);
    picture.fill(Qt::white);
    SnapshotPreview preview(picture, prompter);
    QCOMPARE(preview.shownSize(), QSize(100, 80));
    preview.zoomIn();
    // Each zoom in multiplies by 1.5: 100x80, 150x120, 225x180.
    QCOMPARE(preview.shownSize(), QSize(150, 120));
    preview.zoomIn();
    QCOMPARE(preview.shownSize(), QSize(225, 180));
    int steps = 0;
    // The step bound of 100 stops a zoom that never reaches its limit from looping forever.
    while (preview.shownSize().width() < SnapshotPreview::kWidestZoom && steps++ < 100)
        preview.zoomIn();
    const QSize widest = preview.shownSize();
    QVERIFY(widest.width() >= 3000 && widest.width() < 4500);
    preview.zoomIn();
    // At the widest limit a further zoom in changes nothing.
    QCOMPARE(preview.shownSize(), widest);
    // Zoomed out half a step at a time, the proportions kept.
    preview.zoomOut();
    QCOMPARE(preview.shownSize().height(), int(widest.height() / 1.5));
    // 0.8 is the picture's height-to-width ratio, 80 / 100, so the width follows from the height.
    QCOMPARE(preview.shownSize().width(), int(preview.shownSize().height() / 0.8));
    steps = 0;
    while (preview.shownSize().width() > SnapshotPreview::kNarrowestZoom && steps++ < 100)
        preview.zoomOut();
    const QSize narrowest = preview.shownSize();
    QVERIFY(narrowest.width() <= 50 && narrowest.width() > 20);
    preview.zoomOut();
    // At the narrowest limit a further zoom out changes nothing, while a zoom in still grows the
    // picture.
    QCOMPARE(preview.shownSize(), narrowest);
    preview.zoomIn();
    QVERIFY(preview.shownSize().width() > narrowest.width());
}

// A 1000x10 picture zoomed far out keeps a height of at least one pixel, and zooming in grows it
// again.
void TestSnapshots::zoomNeverLosesAWidePicture() {
    ScriptedPrompter prompter;
    QImage picture(1000, 10, QImage::Format_RGB16);
    picture.fill(Qt::white);
    SnapshotPreview preview(picture, prompter);
    for (int i = 0; i < 10; ++i) preview.zoomOut();
    QCOMPARE(preview.shownSize(), QSize(100, 1));
    preview.zoomIn();
    QCOMPARE(preview.shownSize(), QSize(200, 2));
    preview.zoomIn();
    QCOMPARE(preview.shownSize(), QSize(300, 3));
}

void TestSnapshots::fileNames_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("bitmap");
    QTest::addColumn<QString>("name");
    // An extension is added unless the kind's own lower-case extension appears somewhere in the
    // typed name. Letter case counts, so "notes.JPG" still gets ".jpg".
    QTest::newRow("jpeg") << "notes" << false << "notes.jpg";
    QTest::newRow("jpeg with its extension") << "notes.jpg" << false << "notes.jpg";
    QTest::newRow("letter case counts") << "notes.JPG" << false << "notes.JPG.jpg";
    QTest::newRow("anywhere in the name") << "a.jpg.old" << false << "a.jpg.old";
    QTest::newRow("other extension") << "notes.bmp" << false << "notes.bmp.jpg";
    QTest::newRow("bitmap") << "tree" << true << "tree.bmp";
    QTest::newRow("bitmap with its extension") << "tree.bmp" << true << "tree.bmp";
    QTest::newRow("bitmap, letter case") << "tree.BMP" << true << "tree.BMP.bmp";
}

void TestSnapshots::fileNames() {
    QFETCH(QString, typed);
    QFETCH(bool, bitmap);
    QFETCH(QString, name);
    QCOMPARE(SnapshotFile::NameFor(typed,
                                   bitmap ? SnapshotFile::Kind::Bitmap : SnapshotFile::Kind::Jpeg),
             name);
}

void TestSnapshots::savesJpeg() {
    QTemporaryDir dir;
    ScriptedPrompter prompter;
    QImage picture(123, 45, QImage::Format_RGB16);
    picture.fill(QColor(40, 120, 200));
    SnapshotPreview preview(picture, prompter);
    QSignalSpy finished(&preview, &QDialog::finished);
    // No save filter is queued, and the test expects a JPEG.
    prompter.files.enqueue(dir.filePath("notes.JPG"));
    preview.findChild<QPushButton*>("btnSave")->click();

    // Two prompts are expected: the save dialog, then the success message.
    QCOMPARE(prompter.shown.size(), 2);
    QCOMPARE(prompter.shown[0].kind, "save");
    QCOMPARE(prompter.shown[0].text, "Jpge(*.jpg);;Bitmaps (*.bmp)");
    QCOMPARE(prompter.shown[1].kind, "message");
    QCOMPARE(prompter.shown[1].title, "Folionest");
    QCOMPARE(prompter.shown[1].text, ReadTranslation("SaveOK"));
    QCOMPARE(prompter.shown[1].icon, Prompter::Icon::None);
    QCOMPARE(finished.count(), 1);
    // The typed name is not written as such. Its upper-case extension does not count, so ".jpg" is
    // appended.
    QVERIFY(!QFileInfo::exists(dir.filePath("notes.JPG")));
    const QByteArray bytes = fileBytes(dir.filePath("notes.JPG.jpg"));
    const DecodedJpeg decoded = decodeJpeg(bytes);
    QVERIFY(decoded.ok);
    QCOMPARE(decoded.width, 123);
    QCOMPARE(decoded.height, 45);
    QCOMPARE(decoded.components, 3);
    QVERIFY(!decoded.progressive);
    QCOMPARE(decoded.firstLuminanceStep, 3);
    // Baseline: the start-of-frame marker is SOF0.
    QVERIFY(bytes.contains(QByteArray("\xFF\xC0", 2)));
    QVERIFY(!bytes.contains(QByteArray("\xFF\xC2", 2)));
    // JPEG is lossy, so the centre pixel only has to be within 8 of each channel.
    const QColor middle = QImage::fromData(bytes, "JPG").pixelColor(60, 20);
    QVERIFY(qAbs(middle.red() - 40) < 8 && qAbs(middle.green() - 120) < 8 &&
            qAbs(middle.blue() - 200) < 8);
}

// Bitmaps are lossless, so a diagonal of colours already rounded to 16 bits must read back
// identical.
void TestSnapshots::savesBitmap() {
    QTemporaryDir dir;
    ScriptedPrompter prompter;
    QImage picture(64, 30, QImage::Format_RGB16);
    picture.fill(Qt::white);
    // x % 30 wraps the 64-pixel diagonal into the picture's 30 rows.
    for (int x = 0; x < 64; ++x) picture.setPixel(x, x % 30, in16Bits(rowColor(x)));
    SnapshotPreview preview(picture, prompter);
    prompter.files.enqueue(dir.filePath("tree"));
    // Filter index 1 is the bitmap entry of the save filter list.
    prompter.saveFilters.enqueue(1);
    preview.findChild<QPushButton*>("btnSave")->click();
    QCOMPARE(prompter.messageTexts(), QStringList{ReadTranslation("SaveOK")});
    const QImage read(dir.filePath("tree.bmp"), "BMP");
    QVERIFY(!read.isNull());
    QCOMPARE(read.convertToFormat(QImage::Format_RGB16), picture);
}

void TestSnapshots::failedSaveIsReported_data() {
    QTest::addColumn<int>("filter");
    QTest::newRow("jpeg") << 0;
    QTest::newRow("bitmap") << 1;
}

void TestSnapshots::failedSaveIsReported() {
    QFETCH(int, filter);
    QTemporaryDir dir;
    ScriptedPrompter prompter;
    QImage picture(20, 20, QImage::Format_RGB16);
    picture.fill(Qt::black);
    SnapshotPreview preview(picture, prompter);
    QSignalSpy finished(&preview, &QDialog::finished);
    // The folders in the path do not exist, so writing fails whichever format is chosen.
    const QString typed = dir.filePath("no/such/folder/shot");
    prompter.files.enqueue(typed);
    prompter.saveFilters.enqueue(filter);
    preview.findChild<QPushButton*>("btnSave")->click();
    // Name after the format's extension is appended, as the message reports it.
    const QString written = typed + (filter == 1 ? ".bmp" : ".jpg");
    QCOMPARE(prompter.shown.size(), 2);
    QCOMPARE(prompter.shown[1].title, "Folionest");
    // The message fills SaveFail with the path in native separators. The dialog still finishes,
    // and no file is left.
    QCOMPARE(prompter.shown[1].text,
             FormatTranslation(ReadTranslation("SaveFail"), {QDir::toNativeSeparators(written)}));
    QVERIFY(prompter.shown[1].text.contains(written));
    QCOMPARE(prompter.shown[1].icon, Prompter::Icon::None);
    QCOMPARE(finished.count(), 1);
    QVERIFY(!QFileInfo::exists(written));
}

void TestSnapshots::cancelledSaveKeepsThePreviewOpen() {
    ScriptedPrompter prompter;
    QImage picture(20, 20, QImage::Format_RGB16);
    picture.fill(Qt::black);
    SnapshotPreview preview(picture, prompter);
    QSignalSpy finished(&preview, &QDialog::finished);
    // No file name is queued, so the save dialog gets none back. Only that prompt is shown, and
    // the preview stays open until Cancel.
    preview.findChild<QPushButton*>("btnSave")->click();
    QCOMPARE(prompter.shown.size(), 1);
    QCOMPARE(finished.count(), 0);
    preview.findChild<QPushButton*>("btnCancel")->click();
    QCOMPARE(finished.count(), 1);
    QCOMPARE(preview.result(), int(QDialog::Rejected));
}

void TestSnapshots::commandsShowThePreview() {
    QWidget owner;
    QTextEdit editor(&owner);
    editor.setPlainText("one\ntwo\nthree");
    editor.resize(300, 200);
    ColouredTree tree(50, QSize(180, 200));
    owner.show();
    QVERIFY(QTest::qWaitForWindowExposed(&tree.view));
    ScriptedPrompter prompter;
    SnapshotCommands commands(editor, tree.view, prompter, &owner);
    QList<QSize> previewed;
    // Records the preview's shown size for each dialog, or an empty size if the dialog is not a
    // preview, and closes it as rejected.
    const auto look = [&previewed](QDialog& dialog) {
        auto* preview = qobject_cast<SnapshotPreview*>(&dialog);
        previewed << (preview ? preview->shownSize() : QSize());
        return int(QDialog::Rejected);
    };
    prompter.dialogs.enqueue(look);
    prompter.dialogs.enqueue(look);
    commands.snapshotDocument();
    commands.snapshotCollection();
    QCOMPARE(prompter.shown.size(), 2);
    for (const auto& shown : prompter.shown) {
        QCOMPARE(shown.kind, "dialog");
        QCOMPARE(shown.title, "FrmCapture");
        QCOMPARE(shown.text, "Snapshot");
        QVERIFY(shown.hasOwner);
    }
    // The preview opens at the snapshot's own size, so it matches a fresh snapshot of the same
    // widget.
    QCOMPARE(previewed[0], TakeDocumentSnapshot(editor).size());
    QCOMPARE(previewed[1], TakeTreeSnapshot(tree.view).size());
}

void TestSnapshots::treeWithNoClientAreaIsReported() {
    ColouredTree tree(50, QSize(200, 200));
    QVERIFY(QTest::qWaitForWindowExposed(&tree.view));
    // A width of exactly two frame widths leaves the viewport 0 wide. QTRY_COMPARE waits until the
    // relayout has happened.
    tree.view.setFixedSize(2 * tree.view.frameWidth(), 200);
    QTRY_COMPARE(tree.view.viewport()->width(), 0);
    QTextEdit editor;
    ScriptedPrompter prompter;
    SnapshotCommands commands(editor, tree.view, prompter, nullptr);
    commands.snapshotCollection();
    QCOMPARE(prompter.shown.size(), 1);
    QCOMPARE(prompter.shown[0].kind, "message");
    QCOMPARE(prompter.shown[0].text, ReadTranslation("ShotFail"));
    // A non-empty text shows that ShotFail is really in the language file, and not merely empty on
    // both sides.
    QVERIFY(!prompter.shown[0].text.isEmpty());
}

QTEST_MAIN(TestSnapshots)
#include "tst_snapshots.moc"
