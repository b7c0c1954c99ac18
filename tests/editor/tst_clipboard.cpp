/*
 * Tests copying, pasting, Paste Special and drag-and-drop on the editor, along with payloads the
 * editor must refuse. Data reaches the editor through the system clipboard, as QMimeData built by
 * mimeOf or by hand and passed to offer, or through drag events sent to its viewport. Results are
 * checked in plain text, tables and the saved stream. Stream bytes taken before an action prove
 * that a refusal changed nothing, or that one undo restores everything. Paste Special's dialog is
 * answered by a callback queued on the fixture's prompter, and refusals are read from the
 * prompter's recorded message texts.
 */
#include <QAction>
#include <QBuffer>
#include <QClipboard>
#include <QDialog>
#include <QDir>
#include <QDropEvent>
#include <QGuiApplication>
#include <QImage>
#include <QListWidget>
#include <QMimeData>
#include <QSignalSpy>
#include <QTemporaryFile>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextFrame>
#include <QTextTable>
#include <QtEndian>
#include <QtTest>

#include "config/Translation.h"
#include "documents/DocumentStream.h"
#include "editor/RichTextEditor.h"
#include "support/EditorSample.h"
#include "support/TestFiles.h"

namespace {

// MIME type carried by the editor's own copy. A copy must offer it, and one payload row feeds it
// damaged bytes.
const QString kDocumentType = QStringLiteral("application/x-folionest-document");

// Looks only at frames directly under the root frame, so tables nested inside other frames are not
// returned.
QList<QTextTable*> tablesOf(const QTextDocument& doc) {
    QList<QTextTable*> tables;
    for (QTextFrame* frame : doc.rootFrame()->childFrames())
        if (auto* table = qobject_cast<QTextTable*>(frame))
            tables << table;
    return tables;
}

// The bytes a document's stream keeps for its picture name.
QByteArray storedPicture(const QTextDocument& doc, const QString& name) {
    // Round-trips the document through the stream and reads the saved picture bytes by name. The
    // result is an empty array when no picture has that name.
    QTextDocument loaded;
    DocumentStream::Load(DocumentStream::Save(doc), loaded);
    return loaded.property(DocumentStream::PictureBytesProperty).toHash().value(name).toByteArray();
}

// Standard CRC-32 as PNG chunks use it: reflected polynomial 0xedb88320, start and final inversion
// all ones. 0u - (crc & 1u) is all ones when the low bit is set and zero otherwise, so the
// polynomial is XORed in without a branch.
quint32 crc32(const QByteArray& bytes) {
    quint32 crc = 0xffffffffu;
    for (char byte : bytes) {
        crc ^= quint8(byte);
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// The start of a PNG file that claims width x height pixels; no pixel data follows.
QByteArray pngHeader(quint32 width, quint32 height) {
    // Builds the PNG signature, then an IHDR chunk with its length and CRC. No image data or end
    // chunk follows, so a reader learns the claimed size but cannot decode pixels. This lets huge
    // sizes be tested without allocating them.
    QByteArray chunk("IHDR");
    // Eight placeholder bytes for width and height, overwritten big-endian at offsets 4 and 8,
    // just after the four-byte chunk type.
    chunk.append(char(0)).append(char(0)).append(char(0)).append(char(0));
    chunk.append(char(0)).append(char(0)).append(char(0)).append(char(0));
    qToBigEndian(width, chunk.data() + 4);
    qToBigEndian(height, chunk.data() + 8);
    // The five remaining IHDR fields in PNG order: bit depth 8, colour type 2 (truecolour), then
    // compression, filter and interlace method 0.
    chunk.append(char(8)).append(char(2)).append(char(0)).append(char(0)).append(char(0));
    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    QByteArray length(4, 0);
    // The length counts the 13 data bytes only, while the CRC covers the chunk type and data
    // together.
    qToBigEndian(quint32(13), length.data());
    QByteArray crc(4, 0);
    qToBigEndian(crc32(chunk), crc.data());
    return png + length + chunk + crc;
}

void offer(QMimeData* data) {
    // The clipboard takes ownership of the QMimeData, so callers create it with new and never
    // delete it.
    QGuiApplication::clipboard()->setMimeData(data);
}

// Returned on the heap so it can go straight to offer.
QMimeData* mimeOf(const QString& type, const QByteArray& bytes) {
    auto* data = new QMimeData;
    data->setData(type, bytes);
    return data;
}

// Texts of the Paste Special format list, in displayed order.
QStringList listed(QDialog& dialog) {
    QStringList texts;
    auto* list = dialog.findChild<QListWidget*>(QStringLiteral("lstFormats"));
    for (int row = 0; row < list->count(); ++row) texts << list->item(row)->text();
    return texts;
}

// Expected list entries come from the same translations, so the comparison works in any language.
QStringList translated(const QStringList& keys) {
    QStringList texts;
    for (const QString& key : keys) texts << ReadTranslation(key);
    return texts;
}

// Selects from the start of one text to the start of another.
void selectBetween(QTextEdit& editor, const QString& from, const QString& to) {
    // Selects from the first match of from up to, but not including, the first match of to. Both
    // texts must be in the document.
    QTextCursor cursor = editor.document()->find(from);
    const int end = editor.document()->find(to).selectionStart();
    cursor.setPosition(cursor.selectionStart());
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    editor.setTextCursor(cursor);
}

}  // namespace

// Copying and pasting through the clipboard, Paste Special, drops, and payloads that must be
// refused without touching the document.
class TestClipboard : public QObject {
    Q_OBJECT
private slots:
    void copyThenPasteKeepsTableAndPicture();
    void copyOffersRtf();
    void copyWithinAParagraphPastesInline_data();
    void copyWithinAParagraphPastesInline();
    void pasteSpecialListsTheOfferedFormats_data();
    void pasteSpecialListsTheOfferedFormats();
    void pasteKeepsOrDropsFormatting_data();
    void pasteKeepsOrDropsFormatting();
    void rtfGoesThroughItsReader_data();
    void rtfGoesThroughItsReader();
    void htmlPicturesComeOnlyFromTheHtml_data();
    void htmlPicturesComeOnlyFromTheHtml();
    void payloads_data();
    void payloads();
    void drops_data();
    void drops();
};

void TestClipboard::copyThenPasteKeepsTableAndPicture() {
    EditorSample sample;
    QVERIFY(sample.started());
    // The selection runs from the table through the picture to just before the last paragraph.
    selectBetween(sample.editor(), QStringLiteral("Pears"), QStringLiteral("The last"));
    sample.action(Action::Copy)->trigger();
    QVERIFY(QGuiApplication::clipboard()->mimeData()->hasFormat(kDocumentType));

    // Into another editor: the picture's bytes travel with the copy.
    RichTextEditor other;
    // A fresh RichTextEditor receives the editor's own format, so table structure and picture
    // bytes must arrive through the clipboard alone.
    other.paste();
    const QString all = sample.editor().toPlainText();
    const qsizetype from = all.indexOf(QStringLiteral("Pears"));
    // The pasted plain text equals exactly the copied slice of the sample.
    QCOMPARE(other.toPlainText(), all.mid(from, all.indexOf(QStringLiteral("The last")) - from));
    const QList<QTextTable*> tables = tablesOf(*other.document());
    QCOMPARE(tables.size(), 1);
    QCOMPARE(tables[0]->rows(), 3);
    // Cell (1,1) of the three-row table keeps its text.
    QCOMPARE(tables[0]->cellAt(1, 1).firstCursorPosition().block().text(), "cell 11");
    QCOMPARE(storedPicture(*other.document(), "sample.png"), EditorSample::PictureBytes());

    // Into the sample itself, as one undo step.
    const QByteArray before = sample.stream();
    QVERIFY(sample.placeCaretAt(QStringLiteral("The last")));
    sample.action(Action::Paste)->trigger();
    // The pasted copy adds a second table to the sample.
    QCOMPARE(tablesOf(*sample.editor().document()).size(), 2);
    QCOMPARE(storedPicture(*sample.editor().document(), "sample.png"),
             EditorSample::PictureBytes());
    sample.editor().document()->undo();
    // A single undo restores the stream exactly, so the whole paste was one undo step.
    QCOMPARE(sample.stream(), before);
}

void TestClipboard::copyOffersRtf() {
    EditorSample sample;
    QVERIFY(sample.started());
    selectBetween(sample.editor(), QStringLiteral("Pears"), QStringLiteral("The last"));
    sample.action(Action::Copy)->trigger();
    const QMimeData* copied = QGuiApplication::clipboard()->mimeData();
    // RTF is offered under both MIME names, and each is checked separately.
    for (const QString& type : {QStringLiteral("text/rtf"), QStringLiteral("application/rtf")}) {
        QVERIFY2(copied->hasFormat(type), qPrintable(type));
        const QByteArray rtf = copied->data(type);
        QVERIFY(rtf.startsWith("{\\rtf1"));
        // The selection alone, as a document: from the table to the picture, with its bytes.
        QVERIFY(rtf.contains("Pears"));
        QVERIFY(!rtf.contains("several words"));
        QVERIFY(!rtf.contains("The last"));
        QVERIFY(rtf.contains("\\trowd"));
        QVERIFY(rtf.contains("cell 11"));
        QVERIFY(rtf.contains("\\pngblip"));
        // Takes the picture's hex data: it starts after the first newline following \pngblip and
        // ends at the group's closing brace, with line breaks removed. Decoding it must give the
        // original picture bytes.
        QByteArray hex = rtf.mid(rtf.indexOf("\\pngblip"));
        hex = hex.mid(hex.indexOf('\n'));
        hex = hex.left(hex.indexOf('}')).replace('\n', QByteArray());
        QCOMPARE(QByteArray::fromHex(hex), EditorSample::PictureBytes());
    }
}

// Copies within one paragraph must paste inline, without splitting the target paragraph.
void TestClipboard::copyWithinAParagraphPastesInline_data() {
    QTest::addColumn<QString>("copied");
    QTest::addColumn<QString>("pastedAt");
    QTest::addColumn<QString>("paragraph");
    // "several words" pasted before "more" joins into one block: "…with several wordsmore words."
    QTest::newRow("words") << "several words"
                           << "more"
                           << "A second paragraph follows with several wordsmore words.";
    // A cell's text pasted before "Pears" stays inside that paragraph as "cell 11Pears".
    QTest::newRow("a cell's text") << "cell 11"
                                   << "Pears"
                                   << "cell 11Pears";
}

void TestClipboard::copyWithinAParagraphPastesInline() {
    QFETCH(QString, copied);
    QFETCH(QString, pastedAt);
    QFETCH(QString, paragraph);
    EditorSample sample;
    QVERIFY(sample.started());
    const QByteArray before = sample.stream();
    QVERIFY(sample.select(copied));
    sample.action(Action::Copy)->trigger();
    QVERIFY(sample.placeCaretAt(pastedAt));
    sample.action(Action::Paste)->trigger();
    QCOMPARE(sample.editor().textCursor().block().text(), paragraph);
    // One undo reverts the paste exactly.
    sample.editor().document()->undo();
    QCOMPARE(sample.stream(), before);
}

void TestClipboard::pasteSpecialListsTheOfferedFormats_data() {
    // Values starting with "copy" copy from the sample. Any other value is a space-separated list
    // of MIME types to offer.
    QTest::addColumn<QString>("offered");  // "copy": the editor's own copy of a selection
    QTest::addColumn<bool>("rtfReader");   // false: the program's RTF reader is taken away
    QTest::addColumn<QStringList>("listedKeys");
    // The editor's own copy is listed first as RVF. RTF appears only while the editor has an RTF
    // reader.
    QTest::newRow("own copy") << "copy" << true
                              << QStringList{"RVF", "ps_RTF", "ps_HTML", "ps_UnicodeText",
                                             "ps_Text"};
    QTest::newRow("own copy without a reader")
        << "copy" << false << QStringList{"RVF", "ps_HTML", "ps_UnicodeText", "ps_Text"};
    // A copied picture offers a bitmap entry and no text entries.
    QTest::newRow("own copy of the picture")
        << "copy picture" << false << QStringList{"RVF", "ps_HTML", "ps_BMP"};
    QTest::newRow("html and text")
        << "text/html text/plain" << false << QStringList{"ps_HTML", "ps_Text"};
    QTest::newRow("text") << "text/plain" << false << QStringList{"ps_Text"};
    QTest::newRow("picture") << "image/png" << false << QStringList{"ps_BMP"};
    QTest::newRow("rtf with a reader")
        << "text/rtf text/plain" << true << QStringList{"ps_RTF", "ps_Text"};
    QTest::newRow("rtf without a reader")
        << "text/rtf text/plain" << false << QStringList{"ps_Text"};
}

void TestClipboard::pasteSpecialListsTheOfferedFormats() {
    QFETCH(QString, offered);
    QFETCH(bool, rtfReader);
    QFETCH(QStringList, listedKeys);
    EditorSample sample;
    QVERIFY(sample.started());
    if (offered.startsWith(QLatin1String("copy"))) {
        // U+FFFC is the object replacement character QTextDocument uses for an inline image, so
        // selecting it selects the picture.
        QVERIFY(sample.select(offered == QLatin1String("copy") ? QStringLiteral("several words")
                                                               : QString(QChar(0xfffc))));
        sample.action(Action::Copy)->trigger();
    } else {
        auto* data = new QMimeData;
        // Each offered type gets placeholder bytes, except image/png, which gets real picture
        // bytes.
        for (const QString& type : offered.split(QLatin1Char(' ')))
            data->setData(type, type == QLatin1String("image/png") ? EditorSample::PictureBytes()
                                                                   : QByteArray("words"));
        offer(data);
    }
    // The window gives the editor its RTF reader when it starts.
    auto& editor = static_cast<RichTextEditor&>(sample.editor());
    QVERIFY(editor.hasRtfReader());
    if (!rtfReader)
        editor.setRtfReader({});
    const QByteArray before = sample.stream();
    QStringList shown;
    sample.fixture().prompter.dialogs.enqueue([&](QDialog& dialog) {
        shown = listed(dialog);
        // Rejected, so nothing is pasted; the stream comparison confirms this.
        return int(QDialog::Rejected);
    });
    sample.action(Action::PasteSpecial)->trigger();
    QCOMPARE(shown, translated(listedKeys));
    QCOMPARE(sample.stream(), before);
}

void TestClipboard::pasteKeepsOrDropsFormatting_data() {
    // The action is stored as an int for the data table and cast back to Action when triggered.
    QTest::addColumn<int>("action");
    QTest::addColumn<bool>("bold");
    QTest::newRow("paste keeps it") << int(Action::Paste) << true;
    QTest::newRow("paste as text drops it") << int(Action::PasteSpecial) << false;
}

void TestClipboard::pasteKeepsOrDropsFormatting() {
    QFETCH(int, action);
    QFETCH(bool, bold);
    EditorSample sample;
    QVERIFY(sample.started());
    auto* data = new QMimeData;
    data->setHtml(QStringLiteral("<b>strong words</b>"));
    data->setText(QStringLiteral("strong words"));
    offer(data);
    const QByteArray before = sample.stream();
    // The paste replaces this selection.
    QVERIFY(sample.select(QStringLiteral("several words")));
    // Unformatted text is preselected: accepting pastes it.
    sample.fixture().prompter.dialogs.enqueue([](QDialog&) { return int(QDialog::Accepted); });
    sample.action(Action(action))->trigger();
    // The pasted words took the place of "several words" in the paragraph.
    QVERIFY(sample.editor().toPlainText().contains(QStringLiteral("holds strong words of")));
    QTextCursor inside = sample.editor().document()->find(QStringLiteral("strong"));
    QCOMPARE(inside.charFormat().fontWeight() == QFont::Bold, bold);
    sample.editor().document()->undo();
    QCOMPARE(sample.stream(), before);
}

void TestClipboard::rtfGoesThroughItsReader_data() {
    // "program's" keeps the editor's own reader. "declines" installs a reader that returns false.
    // "reads" installs one that inserts the raw RTF behind a marker.
    QTest::addColumn<QString>("reader");  // "program's", "declines", "reads"
    QTest::addColumn<QString>("inserted");
    QTest::newRow("the program's reader") << "program's"
                                          << "words";
    QTest::newRow("reader declines") << "declines"
                                     << "plain words";
    QTest::newRow("reader reads") << "reads"
                                  << "read {\\rtf1 words}";
}

void TestClipboard::rtfGoesThroughItsReader() {
    QFETCH(QString, reader);
    QFETCH(QString, inserted);
    EditorSample sample;
    QVERIFY(sample.started());
    // The replacement reader reports through its return value whether it handled the RTF. When it
    // declines, the paste falls back to the plain text offered alongside.
    if (reader != QLatin1String("program's"))
        static_cast<RichTextEditor&>(sample.editor())
            .setRtfReader([reads = reader == QLatin1String("reads")](const QByteArray& rtf,
                                                                     QTextCursor& cursor) {
                if (reads)
                    cursor.insertText(QStringLiteral("read ") + QString::fromLatin1(rtf));
                return reads;
            });
    auto* data = mimeOf(QStringLiteral("text/rtf"), QByteArray("{\\rtf1 words}"));
    data->setText(QStringLiteral("plain words"));
    offer(data);
    QVERIFY(sample.placeCaretAt(QStringLiteral("Apples")));
    sample.action(Action::Paste)->trigger();
    // Whatever was inserted lands at the caret, just before "Apples", in the same block.
    QCOMPARE(sample.editor().textCursor().block().text(), inserted + QStringLiteral("Apples"));
}

void TestClipboard::htmlPicturesComeOnlyFromTheHtml_data() {
    QTest::addColumn<bool>("written");
    QTest::addColumn<bool>("kept");
    QTest::newRow("written into the html") << true << true;
    QTest::newRow("a local file's address") << false << false;
}

void TestClipboard::htmlPicturesComeOnlyFromTheHtml() {
    QFETCH(bool, written);
    QFETCH(bool, kept);
    EditorSample sample;
    QVERIFY(sample.started());
    QImage red(6, 6, QImage::Format_RGB32);
    red.fill(Qt::red);
    const QByteArray bytes = PngBytes(red);
    // QTemporaryFile replaces XXXXXX with random characters. After close, the file stays on disk
    // until the object is destroyed, so the file URL still points at real bytes.
    QTemporaryFile file(QDir::tempPath() + QStringLiteral("/XXXXXX.png"));
    QVERIFY(file.open());
    file.write(bytes);
    file.close();
    // A data URL carries the picture inside the HTML. The other row points at the temporary file
    // holding the same bytes instead.
    const QString source =
        written ? QStringLiteral("data:image/png;base64,") + QString::fromLatin1(bytes.toBase64())
                : QUrl::fromLocalFile(file.fileName()).toString();
    auto* data = new QMimeData;
    data->setHtml(QStringLiteral("<p>look <img src=\"%1\"></p>").arg(source));
    offer(data);
    QVERIFY(sample.placeCaretAt(QStringLiteral("Apples")));
    sample.action(Action::Paste)->trigger();
    QVERIFY(sample.editor().textCursor().block().text().startsWith(QStringLiteral("look ")));
    // The text arrives either way, but the picture's bytes reach the stream only from the data
    // URL. The local file is not read.
    QCOMPARE(sample.stream().contains(bytes), kept);
}

void TestClipboard::payloads_data() {
    QTest::addColumn<QString>("type");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("accepted");
    // Starts like a document of the editor's own type but is damaged, so it must be refused.
    QByteArray damaged = QByteArray("FNDOC\r\n\x1a", 8) + QByteArray("\x01\x00\x00\x00", 4);
    damaged += QByteArray("\x01\x00\x00\x00\xff\xff\xff\x7f", 8) + QByteArray("text");
    QTest::newRow("damaged document") << kDocumentType << damaged << false;
    QTest::newRow("empty document") << kDocumentType << QByteArray() << false;
    QTest::newRow("empty picture") << "image/png" << QByteArray() << false;
    // Three hundred bytes that are no image.
    QTest::newRow("garbage picture") << "image/png" << QByteArray(300, 'x') << false;
    // The first 60 bytes of a real PNG, cut off before the image data ends.
    QTest::newRow("cut-off picture")
        << "image/png" << EditorSample::PictureBytes().left(60) << false;
    // Only a header, claiming 30000 by 30000 pixels.
    QTest::newRow("30000 x 30000 picture") << "image/png" << pngHeader(30000, 30000) << false;
    // A data URL whose bytes do not decode as a picture.
    QTest::newRow("garbage picture in html")
        << "text/html" << QByteArray("<img src=\"data:image/png;base64,eHh4eA==\">") << false;
    // A real, decodable picture refused for its width alone.
    QImage strip(30000, 1, QImage::Format_RGB32);
    strip.fill(Qt::white);
    QTest::newRow("30000 pixels wide picture") << "image/png" << PngBytes(strip) << false;
    // 12000 x 9000 comes to 108,000,000 pixels, claimed by a header only.
    QTest::newRow("108 megapixel picture") << "image/png" << pngHeader(12000, 9000) << false;
    // Beyond what any document holds: Qt would spend minutes on them.
    QTest::newRow("html nested 100,000 deep")
        << "text/html" << QByteArray("<div>").repeated(100'000) + "x" << false;
    // Two million empty lines.
    QTest::newRow("text of 2,000,000 lines")
        << "text/plain" << QByteArray(2'000'000, '\n') << false;
    QImage green(5, 7, QImage::Format_RGB32);
    green.fill(Qt::green);
    // The only row that must be accepted: a small, complete PNG.
    QTest::newRow("intact picture") << "image/png" << PngBytes(green) << true;
}

void TestClipboard::payloads() {
    QFETCH(QString, type);
    QFETCH(QByteArray, bytes);
    QFETCH(bool, accepted);
    EditorSample sample;
    QVERIFY(sample.started());
    const QByteArray before = sample.stream();
    // The selection is the paste target when accepted and must survive when refused.
    QVERIFY(sample.select(QStringLiteral("several words")));
    offer(mimeOf(type, bytes));
    sample.action(Action::Paste)->trigger();
    if (accepted) {
        QVERIFY(!sample.editor().toPlainText().contains(QStringLiteral("several words")));
        QTextCursor after(sample.editor().document());
        // charFormat reports the character before the position, which after the paste is the
        // inserted image. Its name is the key for the stored bytes.
        after.setPosition(sample.editor().textCursor().position());
        const QString name = after.charFormat().toImageFormat().name();
        // The stored bytes equal the offered bytes exactly, so the picture was kept as given and
        // not re-encoded.
        QCOMPARE(storedPicture(*sample.editor().document(), name), bytes);
        QVERIFY(sample.fixture().prompter.messageTexts().isEmpty());
        return;
    }
    QCOMPARE(sample.stream(), before);
    // A refusal keeps both the document and the selection, and shows exactly one PasteFailed
    // message.
    QCOMPARE(sample.editor().textCursor().selectedText(), QStringLiteral("several words"));
    const QString refused = ReadTranslation(QStringLiteral("PasteFailed"));
    QCOMPARE(sample.fixture().prompter.messageTexts(), QStringList{refused});
    // Paste Special refuses it the same way.
    sample.fixture().prompter.dialogs.enqueue([](QDialog&) { return int(QDialog::Accepted); });
    sample.action(Action::PasteSpecial)->trigger();
    QCOMPARE(sample.stream(), before);
    QCOMPARE(sample.fixture().prompter.messageTexts(), (QStringList{refused, refused}));
}

void TestClipboard::drops_data() {
    // "file" is a local file without an extension, "rtf" is a local file ending in .rtf, and "web"
    // is a remote address.
    QTest::addColumn<QString>("dropped");  // "file", "rtf" or "web"
    QTest::newRow("local file") << "file";
    QTest::newRow("rtf file") << "rtf";
    QTest::newRow("web address") << "web";
}

void TestClipboard::drops() {
    QFETCH(QString, dropped);
    EditorSample sample;
    QVERIFY(sample.started());
    auto* editor = qobject_cast<RichTextEditor*>(&sample.editor());
    QVERIFY(editor);
    // The same RTF content is written either way; only the .rtf suffix tells the two local cases
    // apart.
    QTemporaryFile file(QDir::temp().filePath(
        dropped == QLatin1String("rtf") ? QStringLiteral("XXXXXX.rtf") : QStringLiteral("XXXXXX")));
    QVERIFY(file.open());
    file.write("{\\rtf1\\ansi {\\b dropped} words}");
    // Flushing puts the bytes on disk while the file stays open, so the editor can read it during
    // the drop.
    file.flush();
    const QUrl url = dropped == QLatin1String("web")
                         ? QUrl(QStringLiteral("https://example.org/notes?a=1"))
                         : QUrl::fromLocalFile(file.fileName());
    const QByteArray before = sample.stream();
    const QString beforeText = editor->toPlainText();
    QSignalSpy reported(editor, &RichTextEditor::filesDropped);
    QMimeData data;
    data.setUrls({url});
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    // The drag-enter event must be accepted before the drop means anything.
    QCoreApplication::sendEvent(editor->viewport(), &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(editor->viewport(), &drop);
    if (dropped == QLatin1String("file")) {
        // A plain local file is reported once through filesDropped, with its path, and the text is
        // left untouched.
        QCOMPARE(reported.size(), 1);
        QCOMPARE(reported[0][0].toStringList(), QStringList{file.fileName()});
        // The editor leaves the file to the window (tests/app/tst_transfer inserts it).
        QCOMPARE(editor->toPlainText(), beforeText);
        return;
    }
    QCOMPARE(reported.size(), 0);
    if (dropped == QLatin1String("rtf")) {
        // Read as RTF, formatting and all, as one undo step.
        const QTextCursor bold = editor->document()->find(QStringLiteral("dropped"));
        QVERIFY(!bold.isNull());
        // The RTF bold group survives, so the file went through the RTF reader rather than being
        // pasted as plain text.
        QCOMPARE(bold.charFormat().fontWeight(), int(QFont::Bold));
        QVERIFY(editor->toPlainText().contains(QStringLiteral("dropped words")));
        // Undo takes the text back; formats the file brought may stay listed in the document,
        // unused, so the text is what is compared.
        editor->document()->undo();
        QCOMPARE(editor->toPlainText(), beforeText);
        return;
    }
    // A web address is inserted as its own text, carrying a link.
    const QTextCursor link = editor->document()->find(url.toString());
    QVERIFY(!link.isNull());
    QTextCursor inside(link);
    // One character into the link, because charFormat at the link's start would report the
    // character before it.
    inside.setPosition(link.selectionStart() + 1);
    QCOMPARE(inside.charFormat().anchorHref(), url.toString());
}

QTEST_MAIN(TestClipboard)
#include "tst_clipboard.moc"
