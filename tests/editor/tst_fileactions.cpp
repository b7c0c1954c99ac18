/*
 * Tests printing, print preview, page setup and Save As, partly through the main window's actions
 * in an EditorSample whose ScriptedPrompter answers dialogs and file prompts from queues, and
 * partly by driving DocumentPrinter directly. TextRecordingPaper is an A4 device at 300 dpi whose
 * engine records each drawn text with its baseline in device pixels, so the positions of header,
 * footer and margins can be checked against millimetres. FillPages finds by bisection how many
 * paragraphs fill an exact page count. The PDF helpers count page objects and read the first
 * MediaBox of a written file. Dialog answers are queued before the action or button that opens the
 * dialog.
 */
#include <QAbstractButton>
#include <QBuffer>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFontDatabase>
#include <QFontDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPaintEngine>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinterInfo>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextObjectInterface>
#include <QtTest>

#include "config/Translation.h"
#include "documents/DocumentStream.h"
#include "editor/DocumentPrinter.h"
#include "editor/RichTextEditor.h"
#include "editor/dialogs/PageSetupDialog.h"
#include "support/EditorSample.h"

namespace {

// A paint engine that keeps each text drawn with the place of its baseline on the device.
class TextRecordingEngine : public QPaintEngine {
public:
    struct Text {
        QString text;
        QPointF at;  // the baseline's start on the device
    };

    // Claims every feature so that QPainter passes all drawing to this engine instead of emulating
    // parts of it.
    TextRecordingEngine() : QPaintEngine(AllFeatures) {}
    QList<Text> texts;

    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState&) override {}
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawPath(const QPainterPath&) override {}
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    // p is in painter coordinates; the state's transform maps it to device pixels so it can be
    // compared with margins converted by TextRecordingPaper::pixels.
    void drawTextItem(const QPointF& p, const QTextItem& item) override {
        // What the clip hides is not on the paper.
        if (painter()->hasClipping() && !painter()->clipBoundingRect().contains(p))
            return;
        texts.append({item.text(), state->transform().map(p)});
    }
    Type type() const override { return User; }
};

// A sheet of A4 paper at 300 dots per inch that records the texts painted on it.
class TextRecordingPaper : public QPaintDevice {
public:
    static constexpr int kDpi = 300;
    static constexpr double kWidthMm = 210;
    static constexpr double kHeightMm = 297;

    // Every painter on this paper draws through the one engine, so texts from all pages collect in
    // the same list until they are cleared.
    QPaintEngine* paintEngine() const override { return &m_engine; }
    QList<TextRecordingEngine::Text>& texts() { return m_engine.texts; }
    // Millimetres to device pixels at 300 dpi, 25.4 mm to the inch: 20 mm gives 20 * 300 / 25.4 ≈
    // 236.2 pixels.
    static double pixels(double mm) { return mm * kDpi / 25.4; }

protected:
    // Pixel sizes are rounded, 210 mm to 2480 and 297 mm to 3508 pixels, while the millimetre
    // sizes are truncated to whole numbers.
    int metric(PaintDeviceMetric metric) const override {
        switch (metric) {
            case PdmWidth:
                return qRound(pixels(kWidthMm));
            case PdmHeight:
                return qRound(pixels(kHeightMm));
            case PdmWidthMM:
                return int(kWidthMm);
            case PdmHeightMM:
                return int(kHeightMm);
            case PdmDpiX:
            case PdmDpiY:
            case PdmPhysicalDpiX:
            case PdmPhysicalDpiY:
                return kDpi;
            case PdmDepth:
                return 32;
            case PdmNumColors:
                return INT_MAX;
            case PdmDevicePixelRatio:
                return 1;
            case PdmDevicePixelRatioScaled:
                return int(devicePixelRatioFScale());
            default:
                return QPaintDevice::metric(metric);
        }
    }

private:
    // Mutable because the const paintEngine() hands this engine out for painting, which appends to
    // its list.
    mutable TextRecordingEngine m_engine;
};

// Draws the objects of one type of the program's own as a text.
class LabelObject : public QObject, public QTextObjectInterface {
    Q_OBJECT
    Q_INTERFACES(QTextObjectInterface)
public:
    // A custom object type in the user range; once registered with a document layout, characters
    // formatted with it are sized and drawn by this handler.
    static constexpr int kType = QTextFormat::UserObject + 7;
    static inline const QString kLabel = QStringLiteral("Label");

    // Every object is sized 600 by 100 whatever the document, position or format.
    QSizeF intrinsicSize(QTextDocument*, int, const QTextFormat&) override { return {600, 100}; }
    void drawObject(QPainter* painter, const QRectF& rect, QTextDocument*, int,
                    const QTextFormat&) override {
        painter->drawText(rect, kLabel);
    }
};

// Replaces the document by numbered paragraphs, as many as fit on pages pages of the default
// page setup when printed on device (one more would need another page); false when that
// cannot be reached.
bool FillPages(QTextDocument& doc, int pages, QPaintDevice& device) {
    // Each call replaces the whole document with that many paragraphs and returns the page count
    // DocumentPrinter lays out on device with the default setup.
    auto pagesOf = [&](int paragraphs) {
        QStringList text;
        for (int paragraph = 1; paragraph <= paragraphs; ++paragraph)
            text << QStringLiteral("Paragraph %1 fills a line of the printed page.").arg(paragraph);
        doc.setPlainText(text.join(QLatin1Char('\n')));
        return DocumentPrinter(doc, PageSetup()).layOut(device);
    };
    // The most paragraphs that still fit: the page count grows with them.
    int fitting = 0;
    // fitting always holds a count that fits in pages pages and tooMany one that needs more; 2000
    // is taken as more than the tests ever need.
    int tooMany = 2000;
    // The range halves each pass until the two bounds are neighbours, so about eleven layouts are
    // needed for 2000.
    while (tooMany - fitting > 1) {
        const int middle = (fitting + tooMany) / 2;
        (pagesOf(middle) <= pages ? fitting : tooMany) = middle;
    }
    // Lays out the final count once more, which leaves the document holding it; false when the
    // count that fits gives fewer pages than asked.
    return pagesOf(fitting) == pages;
}

// The same for the editor's document printed to PDF, as the sample's commands print it.
void FillEditorPages(EditorSample& sample, int pages) {
    QTextDocument& doc = *sample.editor().document();
    QBuffer sink;
    // The PDF writer serves only as the device to lay out on, so the paragraphs fill the paper the
    // sample's commands print to; its output goes to an in-memory buffer.
    QPdfWriter pdf(&sink);
    QVERIFY(FillPages(doc, pages, pdf));
    // Clears the history and modified flag left by the fill, so later checks can show that
    // printing adds neither.
    doc.clearUndoRedoStacks();
    doc.setModified(false);
}

QByteArray Contents(const QString& path) {
    QFile file(path);
    // An unreadable or missing file gives an empty array, which PdfPageCount counts as zero pages.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The pages of a PDF file: its page objects (the page tree nodes are "/Pages").
int PdfPageCount(const QByteArray& pdf) {
    // The lookahead rejects a following letter: "/Type /Page" counts, "/Type/Page" counts, "/Type
    // /Pages" does not.
    static const QRegularExpression page(QStringLiteral("/Type\\s*/Page(?![A-Za-z])"));
    return int(QString::fromLatin1(pdf).count(page));
}

// The size of a PDF file's first page, in points.
QSizeF PdfPaper(const QByteArray& pdf) {
    // Matches only a MediaBox whose origin is 0 0; the first match in the file is taken, and no
    // match gives an empty size.
    static const QRegularExpression box(
        QStringLiteral("/MediaBox\\s*\\[\\s*0\\s+0\\s+([\\d.]+)\\s+([\\d.]+)\\s*\\]"));
    const QRegularExpressionMatch match = box.match(QString::fromLatin1(pdf));
    return match.hasMatch() ? QSizeF(match.captured(1).toDouble(), match.captured(2).toDouble())
                            : QSizeF();
}

bool SameSize(const QSizeF& a, const QSizeF& b) {
    // Sizes count as equal when each dimension differs by less than one point.
    return qAbs(a.width() - b.width()) < 1 && qAbs(a.height() - b.height()) < 1;
}

// Answers the next print dialog with printing to the PDF file.
void PrintDialogToPdf(ScriptedPrompter& prompter, const QString& pdf, bool accept = true) {
    // The handler receives whatever dialog opens next; anything but a print dialog, or accept
    // being false, is rejected, which cancels the print.
    prompter.dialogs.enqueue([pdf, accept](QDialog& dialog) {
        auto* printDialog = qobject_cast<QPrintDialog*>(&dialog);
        if (!printDialog || !accept)
            return int(QDialog::Rejected);
        // With an output file name set, the printer writes a PDF to that path instead of going to
        // a physical printer.
        printDialog->printer()->setOutputFileName(pdf);
        return int(QDialog::Accepted);
    });
}

// The tests skip quick print whenever a printer exists, since quick print then does not ask for a
// PDF file.
bool NoPrinter() {
    return QPrinterInfo::availablePrinters().isEmpty();
}

}  // namespace

// Saving to a file, printing, print preview and page setup on the real main window.
class TestFileActions : public QObject {
    Q_OBJECT
private slots:
    void printsEveryPageToPdf_data();
    void printsEveryPageToPdf();
    void unwritableOutputIsReported_data();
    void unwritableOutputIsReported();
    void headerAndFooterLines_data();
    void headerAndFooterLines();
    void mirroredMarginsMoveEvenPages_data();
    void mirroredMarginsMoveEvenPages();
    void pageBreaksAndObjectsAreKept();
    void marginsInTheLocalesUnit_data();
    void marginsInTheLocalesUnit();
    void pageSetupChangesThePrint_data();
    void pageSetupChangesThePrint();
    void previewShowsAndPrintsThePages();
    void saveAs_data();
    void saveAs();
    void readOnlyDocumentMaySaveAndPrint();
};

void TestFileActions::printsEveryPageToPdf_data() {
    QTest::addColumn<int>("action");
    QTest::addColumn<int>("pages");
    QTest::addColumn<bool>("accept");
    QTest::addColumn<int>("expected");
    QTest::addColumn<bool>("picture");
    // Pages 0: the sample document with its list, table and picture.
    QTest::newRow("quick print, sample") << int(Action::QuickPrint) << 0 << true << 1 << true;
    QTest::newRow("quick print, one page") << int(Action::QuickPrint) << 1 << true << 1 << false;
    QTest::newRow("quick print, two pages") << int(Action::QuickPrint) << 2 << true << 2 << false;
    QTest::newRow("print dialog, sample") << int(Action::Print) << 0 << true << 1 << true;
    QTest::newRow("print dialog, two pages") << int(Action::Print) << 2 << true << 2 << false;
    QTest::newRow("print dialog, three pages") << int(Action::Print) << 3 << true << 3 << false;
    // A cancelled dialog writes no file, so both the page count and the existence check expect
    // nothing.
    QTest::newRow("print dialog cancelled") << int(Action::Print) << 2 << false << 0 << false;
    // With accept false no file name is queued, so the prompter supplies none and quick print
    // writes nothing.
    QTest::newRow("PDF file not chosen") << int(Action::QuickPrint) << 2 << false << 0 << false;
}

void TestFileActions::printsEveryPageToPdf() {
    QFETCH(int, action);
    QFETCH(int, pages);
    QFETCH(bool, accept);
    QFETCH(int, expected);
    QFETCH(bool, picture);
    if (Action(action) == Action::QuickPrint && !NoPrinter())
        QSKIP("a printer is installed: quick print does not go to a PDF file");
    EditorSample sample;
    QVERIFY(sample.started());
    // pages 0 keeps the sample document as it starts, with its picture.
    if (pages > 0)
        FillEditorPages(sample, pages);
    QTextDocument& doc = *sample.editor().document();
    const QByteArray before = sample.stream();
    // Compared afterwards to show printing leaves the editor's page size as it was.
    const QSizeF pageSize = doc.pageSize();
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("printed.pdf"));
    ScriptedPrompter& prompter = sample.fixture().prompter;
    if (Action(action) == Action::Print)
        PrintDialogToPdf(prompter, pdf, accept);
    else if (accept)
        prompter.files.enqueue(dir.filePath(QStringLiteral("printed")));  // ".pdf" is added

    sample.action(Action(action))->trigger();

    // For the cancelled rows the file does not exist, and Contents gives an empty array, so zero
    // pages.
    QCOMPARE(PdfPageCount(Contents(pdf)), expected);
    QCOMPARE(QFile::exists(pdf), expected > 0);
    // An image object is written only when the printed document holds a picture, that is in the
    // sample rows.
    QCOMPARE(Contents(pdf).contains("/Subtype /Image"), picture);
    // Neither a print nor a cancelled one may show any message.
    QVERIFY(prompter.messageTexts().isEmpty());
    // The editor's document is neither changed nor laid out for the paper.
    QCOMPARE(sample.stream(), before);
    QCOMPARE(doc.pageSize(), pageSize);
    QVERIFY(!doc.isModified());
    QVERIFY(!doc.isUndoAvailable());
}

void TestFileActions::unwritableOutputIsReported_data() {
    QTest::addColumn<int>("action");
    QTest::addColumn<QString>("errorKey");
    QTest::newRow("quick print") << int(Action::QuickPrint) << "ErrorSavingFile";
    QTest::newRow("print dialog") << int(Action::Print) << "ErrorPrinting";
}

void TestFileActions::unwritableOutputIsReported() {
    QFETCH(int, action);
    QFETCH(QString, errorKey);
    if (Action(action) == Action::QuickPrint && !NoPrinter())
        QSKIP("a printer is installed: quick print does not go to a PDF file");
    EditorSample sample;
    QVERIFY(sample.started());
    QTemporaryDir dir;
    // The subfolder "missing" does not exist, so writing the PDF to it fails.
    const QString pdf = dir.filePath(QStringLiteral("missing/printed.pdf"));
    ScriptedPrompter& prompter = sample.fixture().prompter;
    if (Action(action) == Action::Print)
        PrintDialogToPdf(prompter, pdf);
    else
        prompter.files.enqueue(pdf);

    sample.action(Action(action))->trigger();

    QCOMPARE(prompter.messageTexts().size(), 1);
    // Quick print reports the save error and the print dialog the print error; only the start of
    // the message is compared with the translated text.
    QVERIFY(prompter.messageTexts().first().startsWith(ReadTranslation(errorKey)));
    QCOMPARE(prompter.shown.last().icon, Prompter::Icon::Error);
    // The failed print must not have created the missing folder.
    QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("missing"))));
}

void TestFileActions::headerAndFooterLines_data() {
    QTest::addColumn<bool>("footer");
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("onFirstPage");
    QTest::addColumn<int>("firstNumber");
    QTest::addColumn<QStringList>("expected");  // per page; empty: no line there
    // &p stands for the page number and &P for the page count, so two pages give "Page 1 of 2" and
    // "Page 2 of 2".
    QTest::newRow("header, page of pages")
        << false << "Page &p of &P" << true << 1 << QStringList{"Page 1 of 2", "Page 2 of 2"};
    // Numbering starts at 5, so the second page shows 6, and the first page gets no footer at all.
    QTest::newRow("footer from 5, not on the first page")
        << true << "- &p -" << false << 5 << QStringList{"", "- 6 -"};
    QTest::newRow("header not on the first page")
        << false << "Chapter &p" << false << 1 << QStringList{"", "Chapter 2"};
    // && prints a single ampersand, and an unknown code such as &x stays as typed.
    QTest::newRow("footer with ampersands and an unknown code")
        << true << "A && B &x" << true << 1 << QStringList{"A & B &x", "A & B &x"};
}

void TestFileActions::headerAndFooterLines() {
    QFETCH(bool, footer);
    QFETCH(QString, line);
    QFETCH(bool, onFirstPage);
    QFETCH(int, firstNumber);
    QFETCH(QStringList, expected);
    QTextDocument doc;
    TextRecordingPaper paper;
    // The document is filled to exactly two pages of the default setup, which the header or footer
    // must not change.
    QVERIFY(FillPages(doc, 2, paper));
    PageSetup setup;
    (footer ? setup.footer : setup.header) = {line, Qt::AlignHCenter, onFirstPage, std::nullopt};
    setup.firstPageNumber = firstNumber;
    DocumentPrinter printer(doc, setup);
    QCOMPARE(printer.layOut(paper), 2);
    // The margin edges in device pixels on the same 300 dpi scale as the paper; a baseline above
    // top lies in the header band, below bottom in the footer band.
    const double top = TextRecordingPaper::pixels(setup.marginsMm.top());
    const double bottom =
        TextRecordingPaper::pixels(TextRecordingPaper::kHeightMm - setup.marginsMm.bottom());
    for (int page = 0; page < 2; ++page) {
        // The engine keeps texts across paints, so each page starts from an empty list.
        paper.texts().clear();
        QPainter painter(&paper);
        printer.paintPage(painter, page);
        // Ending the painter before reading finishes the page's drawing on the engine.
        painter.end();
        QStringList inMargin;
        bool bodyPrinted = false;
        for (const TextRecordingEngine::Text& text : paper.texts()) {
            const double y = text.at.y();
            const bool marginText = footer ? y > bottom : y < top;
            if (marginText)
                inMargin << text.text;
            bodyPrinted |=
                y > top && y < bottom && text.text.startsWith(QLatin1String("Paragraph"));
        }
        // Each page must also show paragraph text between the margins, so the page was painted and
        // its body was not mistaken for margin text.
        QVERIFY(bodyPrinted);
        QCOMPARE(inMargin.join(QString()), expected.at(page));
    }
}

void TestFileActions::mirroredMarginsMoveEvenPages_data() {
    QTest::addColumn<bool>("mirror");
    QTest::addColumn<double>("secondPageLeftMm");
    // Without mirroring the second page keeps the 30 mm left margin; mirrored, the second page
    // takes the 10 mm right margin on its left.
    QTest::newRow("same margins on every page") << false << 30.0;
    QTest::newRow("mirrored margins") << true << 10.0;
}

void TestFileActions::mirroredMarginsMoveEvenPages() {
    QFETCH(bool, mirror);
    QFETCH(double, secondPageLeftMm);
    QTextDocument doc;
    TextRecordingPaper paper;
    QVERIFY(FillPages(doc, 2, paper));
    PageSetup setup;
    setup.marginsMm.setLeft(30);
    setup.marginsMm.setRight(10);
    setup.mirrorMargins = mirror;
    setup.header.text = QStringLiteral("Head");
    setup.header.alignment = Qt::AlignLeft;
    DocumentPrinter printer(doc, setup);
    // The new margins narrow the text, so the document may need more pages than the two FillPages
    // measured; only at least two is required.
    QVERIFY(printer.layOut(paper) >= 2);
    const double leftMm[2] = {30.0, secondPageLeftMm};
    for (int page = 0; page < 2; ++page) {
        paper.texts().clear();
        QPainter painter(&paper);
        printer.paintPage(painter, page);
        painter.end();
        QVERIFY(paper.texts().size() > 1);
        // The header and the first body line both start at the left margin.
        for (int line = 0; line < 2; ++line) {
            // Relies on the header being recorded before the first body line, so the first two
            // texts of the page are those two.
            const double x = paper.texts().at(line).at.x();
            // Two pixels at 300 dpi is about 0.17 mm of tolerance.
            QVERIFY2(
                qAbs(x - TextRecordingPaper::pixels(leftMm[page])) < 2,
                qPrintable(paper.texts().at(line).text + QLatin1Char(' ') + QString::number(x)));
        }
    }
}

void TestFileActions::pageBreaksAndObjectsAreKept() {
    QTextDocument doc;
    LabelObject label;
    // With the handler registered, the layout sizes the object at 600 by 100 and draws it as the
    // label text.
    doc.documentLayout()->registerHandler(LabelObject::kType, &label);
    QTextCursor cursor(&doc);
    cursor.insertText(QStringLiteral("First page"));
    QTextBlockFormat breakBefore;
    // Forces the next block onto a new page, so two short lines still give two pages.
    breakBefore.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    cursor.insertBlock(breakBefore);
    cursor.insertText(QStringLiteral("Second page "));
    QTextCharFormat object;
    object.setObjectType(LabelObject::kType);
    // The object replacement character in the custom format stands for one label object in the
    // text.
    cursor.insertText(QString(QChar::ObjectReplacementCharacter), object);
    QBuffer pdf;
    QVERIFY(pdf.open(QIODevice::WriteOnly));
    QPdfWriter writer(&pdf);
    // Printing to an in-memory PDF must honour the page break, giving two page objects.
    QVERIFY(DocumentPrinter(doc, PageSetup()).print(writer));
    QCOMPARE(PdfPageCount(pdf.data()), 2);
    DocumentPrinter printer(doc, PageSetup());
    TextRecordingPaper paper;
    QCOMPARE(printer.layOut(paper), 2);
    QPainter painter(&paper);
    printer.paintPage(painter, 1);
    painter.end();
    QStringList texts;
    // Trimming drops the trailing space of the "Second page " text as drawn.
    for (const TextRecordingEngine::Text& text : paper.texts()) texts << text.text.trimmed();
    QCOMPARE(texts, (QStringList{QStringLiteral("Second page"), LabelObject::kLabel}));
}

void TestFileActions::marginsInTheLocalesUnit_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("titleKey");
    QTest::addColumn<double>("shownTop");  // for the 20 mm at first
    QTest::addColumn<double>("typedLeft");
    QTest::addColumn<double>("leftMm");
    QTest::newRow("millimetres") << "de_DE"
                                 << "pg_MarginsMM" << 20.0 << 30.0 << 30.0;
    QTest::newRow("inches") << "en_US"
                            << "pg_MarginsInch" << 0.79 << 1.0 << 25.4;
}

void TestFileActions::marginsInTheLocalesUnit() {
    QFETCH(QString, locale);
    QFETCH(QString, titleKey);
    QFETCH(double, shownTop);
    QFETCH(double, typedLeft);
    QFETCH(double, leftMm);
    EditorSample sample;  // the window's language pack
    QVERIFY(sample.started());
    const QLocale previous;
    // The rows expect the dialog's unit to follow the default locale, so it is changed before the
    // dialog is built; the guard restores it even when a check fails.
    QLocale::setDefault(QLocale(locale));
    const auto restore = qScopeGuard([previous] { QLocale::setDefault(previous); });
    PageSetupDialog dialog(PageSetup(), sample.fixture().prompter, nullptr);
    QCOMPARE(dialog.findChild<QGroupBox*>(QStringLiteral("gbMargins"))->title(),
             ReadTranslation(titleKey));
    QCOMPARE(dialog.findChild<QDoubleSpinBox*>(QStringLiteral("seTop"))->value(), shownTop);
    dialog.findChild<QDoubleSpinBox*>(QStringLiteral("seLeft"))->setValue(typedLeft);
    const PageSetup setup = dialog.setup();
    QCOMPARE(setup.marginsMm.left(), leftMm);
    // Untouched margins keep their exact size.
    QCOMPARE(setup.marginsMm.top(), RichTextEditor::kPrintMarginMm);
}

void TestFileActions::pageSetupChangesThePrint_data() {
    QTest::addColumn<QString>("change");
    QTest::addColumn<QSizeF>("paper");       // points
    QTest::addColumn<int>("pagesCompared");  // 0 as many, 1 more than the 2 at first
    QTest::addColumn<bool>("serif");         // a serif font printed
    QTest::addColumn<bool>("printDialog");   // else quick print
    // Expected paper sizes in points, the unit PdfPaper reads from the MediaBox.
    const QSizeF a4 = QPageSize(QPageSize::A4).sizePoints();
    const QSizeF a5 = QPageSize(QPageSize::A5).sizePoints();
    // A rejected page setup leaves A4 portrait and the two pages the document was filled to.
    QTest::newRow("landscape cancelled") << "cancel landscape" << a4 << 0 << false << false;
    QTest::newRow("landscape") << "landscape" << a4.transposed() << 1 << false << false;
    QTest::newRow("landscape, print dialog")
        << "landscape" << a4.transposed() << 1 << false << true;
    QTest::newRow("wider margins") << "margins" << a4 << 1 << false << false;
    QTest::newRow("A5 paper") << "A5" << a5 << 1 << false << false;
    QTest::newRow("A5 paper, print dialog") << "A5" << a5 << 1 << false << true;
    // A header fits in the existing margin, so the page count stays two.
    QTest::newRow("a header in the margin") << "header" << a4 << 0 << false << false;
    QTest::newRow("a header in a serif font") << "serif header" << a4 << 0 << true << false;
}

void TestFileActions::pageSetupChangesThePrint() {
    QFETCH(QString, change);
    QFETCH(QSizeF, paper);
    QFETCH(int, pagesCompared);
    QFETCH(bool, serif);
    QFETCH(bool, printDialog);
    const QString serifFamily = QStringLiteral("DejaVu Serif");
    if (serif && !QFontDatabase::families().contains(serifFamily))
        QSKIP("the serif font of this test is not installed");
    if (!printDialog && !NoPrinter())
        QSKIP("a printer is installed: quick print does not go to a PDF file");
    EditorSample sample;
    QVERIFY(sample.started());
    FillEditorPages(sample, 2);
    ScriptedPrompter& prompter = sample.fixture().prompter;
    // The first queued answer edits the page setup dialog as change names it, then accepts it
    // unless change starts with "cancel"; any other dialog is rejected.
    prompter.dialogs.enqueue([&prompter, change, serifFamily](QDialog& dialog) {
        if (dialog.objectName() != QLatin1String("PageSetup"))
            return int(QDialog::Rejected);
        if (change.endsWith(QLatin1String("landscape")))
            dialog.findChild<QRadioButton*>(QStringLiteral("rbLandscape"))->setChecked(true);
        if (change == QLatin1String("margins"))
            for (const char* side : {"seLeft", "seTop", "seRight", "seBottom"})
                dialog.findChild<QDoubleSpinBox*>(QLatin1String(side))->setValue(50);
        if (change == QLatin1String("A5")) {
            auto* papers = dialog.findChild<QComboBox*>(QStringLiteral("cmbPaper"));
            papers->setCurrentIndex(papers->findData(int(QPageSize::A5)));
        }
        if (change.endsWith(QLatin1String("header")))
            dialog.findChild<QLineEdit*>(QStringLiteral("edHText"))->setText(QStringLiteral("&p"));
        // The font dialog's answer is queued before the font button is clicked, since the click
        // opens that dialog while this answer is still running.
        if (change == QLatin1String("serif header")) {
            prompter.dialogs.enqueue([serifFamily](QDialog& fonts) {
                auto* fontDialog = qobject_cast<QFontDialog*>(&fonts);
                if (!fontDialog)
                    return int(QDialog::Rejected);
                fontDialog->setCurrentFont(QFont(serifFamily, 12));
                return int(QDialog::Accepted);
            });
            dialog.findChild<QAbstractButton*>(QStringLiteral("btnHFont"))->click();
        }
        return int(change.startsWith(QLatin1String("cancel")) ? QDialog::Rejected
                                                              : QDialog::Accepted);
    });
    sample.action(Action::PageSetup)->trigger();
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("setup.pdf"));
    if (printDialog)
        PrintDialogToPdf(prompter, pdf);
    else
        prompter.files.enqueue(pdf);
    sample.action(printDialog ? Action::Print : Action::QuickPrint)->trigger();

    const QByteArray printed = Contents(pdf);
    const QSizeF printedPaper = PdfPaper(printed);
    QVERIFY2(
        SameSize(printedPaper, paper),
        qPrintable(QStringLiteral("%1 x %2").arg(printedPaper.width()).arg(printedPaper.height())));
    const int pages = PdfPageCount(printed);
    QVERIFY(pages > 0);
    // The sign of pages minus two: 3 pages gives 1 - 0 = 1, 2 pages gives 0, fewer gives -1.
    QCOMPARE((pages > 2) - (pages < 2), pagesCompared);
    // The serif family's name appears in the PDF only when the header was printed in that font.
    QCOMPARE(printed.contains("DejaVuSerif"), serif);
    // The setup stays for the next page setup.
    bool landscapeShown = false;
    // Only reads whether landscape is checked; rejecting leaves the stored setup unchanged.
    prompter.dialogs.enqueue([&landscapeShown](QDialog& dialog) {
        landscapeShown =
            dialog.findChild<QRadioButton*>(QStringLiteral("rbLandscape"))->isChecked();
        return int(QDialog::Rejected);
    });
    sample.action(Action::PageSetup)->trigger();
    QCOMPARE(landscapeShown, paper.width() > paper.height());
}

void TestFileActions::previewShowsAndPrintsThePages() {
    EditorSample sample;
    QVERIFY(sample.started());
    FillEditorPages(sample, 2);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("preview.pdf"));
    ScriptedPrompter& prompter = sample.fixture().prompter;
    QStringList seen;
    // Walks the preview's navigation buttons, recording the page number and button states at each
    // step, then prints from the preview.
    prompter.dialogs.enqueue([&](QDialog& dialog) {
        auto button = [&](const char* name) {
            return dialog.findChild<QAbstractButton*>(QLatin1String(name));
        };
        auto page = [&] { return dialog.findChild<QSpinBox*>(QStringLiteral("sePage"))->value(); };
        seen << dialog.objectName()
             << dialog.findChild<QLabel*>(QStringLiteral("lblPageCount"))->text();
        // On page 1 of 2, Prior is disabled and is recorded as 0.
        seen << QString::number(page()) << QString::number(button("btnPrior")->isEnabled());
        button("btnNext")->click();
        // After Next the page is 2, the last one, so Next is disabled.
        seen << QString::number(page()) << QString::number(button("btnNext")->isEnabled());
        button("btnFirst")->click();
        seen << QString::number(page());
        button("btnLast")->click();
        seen << QString::number(page());
        button("btnPrior")->click();
        seen << QString::number(page());
        // The print dialog's answer is queued before Print is clicked, since the click opens that
        // dialog from inside the preview.
        PrintDialogToPdf(prompter, pdf);
        button("btnPrint")->click();
        return int(QDialog::Rejected);
    });
    sample.action(Action::PrintPreview)->trigger();
    const QString ofTwo = ReadTranslation(QStringLiteral("pp_OfNo")) + QLatin1String(" 2");
    // The dialog's name, the count label, 1 with Prior off, 2 with Next off, then First gives 1,
    // Last 2 and Prior 1.
    QCOMPARE(seen, (QStringList{"PrintPreview", ofTwo, "1", "0", "2", "0", "1", "2", "1"}));
    QCOMPARE(PdfPageCount(Contents(pdf)), 2);
}

void TestFileActions::saveAs_data() {
    QTest::addColumn<QString>("typed");    // in the temporary folder
    QTest::addColumn<QString>("written");  // empty: nothing may be written
    QTest::newRow("with extension") << "copy.fdoc"
                                    << "copy.fdoc";
    // A name without an extension gets the document extension added, while a name with any other
    // extension is kept as typed.
    QTest::newRow("extension added") << "copy"
                                     << "copy.fdoc";
    QTest::newRow("other extension kept") << "copy.bak"
                                          << "copy.bak";
    QTest::newRow("folder missing") << "missing/copy.fdoc" << QString();
}

void TestFileActions::saveAs() {
    QFETCH(QString, typed);
    QFETCH(QString, written);
    EditorSample sample;
    QVERIFY(sample.started());
    // Makes the document modified; Save As must leave it so, as checked below.
    QTextCursor(sample.editor().document()).insertText(QStringLiteral("Changed. "));
    const QByteArray before = sample.stream();
    QTemporaryDir dir;
    ScriptedPrompter& prompter = sample.fixture().prompter;
    prompter.files.enqueue(dir.filePath(typed));

    sample.action(Action::SaveAs)->trigger();

    // The first prompt is the save file dialog, carrying the action's title and the file filter.
    QCOMPARE(prompter.shown.first().kind, QStringLiteral("save"));
    QCOMPARE(prompter.shown.first().title, ReadTranslation(QStringLiteral("act_SaveAs")));
    QCOMPARE(prompter.shown.first().text, QStringLiteral("Folionest Document (*.fdoc)"));
    QCOMPARE(sample.stream(), before);
    QVERIFY(sample.editor().document()->isModified());
    // An empty written value means the save must fail.
    if (written.isEmpty()) {
        QCOMPARE(prompter.messageTexts().size(), 1);
        QVERIFY(prompter.messageTexts().first().startsWith(
            ReadTranslation(QStringLiteral("ErrorSavingFile"))));
        QCOMPARE(prompter.shown.last().icon, Prompter::Icon::Error);
        // The failed save must leave the temporary folder empty, without even creating the missing
        // subfolder.
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 QStringList());
        return;
    }
    QVERIFY(prompter.messageTexts().isEmpty());
    QTextDocument loaded;
    // Round trip: loading the written file and saving it again must give the stream from before
    // the save.
    DocumentStream::Load(Contents(dir.filePath(written)), loaded);
    QCOMPARE(DocumentStream::Save(loaded), before);
}

void TestFileActions::readOnlyDocumentMaySaveAndPrint() {
    EditorSample sample;
    QVERIFY(sample.started());
    sample.editor().setReadOnly(true);
    // Read-only blocks editing but not saving, printing, preview or page setup.
    for (Action id : {Action::SaveAs, Action::Print, Action::QuickPrint, Action::PrintPreview,
                      Action::PageSetup})
        QVERIFY(sample.action(id)->isEnabled());
}

QTEST_MAIN(TestFileActions)
#include "tst_fileactions.moc"
