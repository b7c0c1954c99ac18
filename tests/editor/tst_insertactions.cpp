/*
 * Runs the editor's insert, page-break, background, symbol, item-properties and display commands
 * on a sample document in the real window, and checks each result. A table of named cases, built
 * once by insertCases, pairs a setup step, the command and a check that returns an empty string on
 * success. The data-driven test runs each case in a fresh EditorSample, takes the saved stream
 * after setup, and requires one undo to restore it byte for byte. Dialog answers and file choices
 * are queued on the sample's prompter before a command is triggered. Helpers build pictures in
 * memory, including malformed and oversized bitmaps for the refusal test, and read character
 * formats at document positions.
 */
#include <QAction>
#include <QBuffer>
#include <QColorDialog>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QFontComboBox>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextFrame>
#include <QtEndian>
#include <QtTest>
#include <functional>

#include "config/Translation.h"
#include "documents/DocumentStream.h"
#include "editor/DocumentBackground.h"
#include "formats/HtmlWriter.h"
#include "support/EditorSample.h"

namespace {

// Saves the picture at quality 90 into an in-memory buffer and returns the encoded bytes. The
// checks later search the saved document stream for these exact bytes. If saving fails, the result
// stays empty because the return value of save is not checked.
QByteArray encoded(const QImage& image, const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format, 90);
    return bytes;
}

// Red follows x and green follows y, each taken modulo 256 so they stay in the 0 to 255 range even
// for widths such as 2400. Blue is fixed at 90.
QImage gradient(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) image.setPixel(x, y, qRgb(x % 256, y % 256, 90));
    return image;
}

// A black and white BMP picture of width x height pixels; with pixels false only its header,
// claiming that size.
QByteArray bitmap(int width, int height, bool pixels) {
    // Each BMP row holds one bit per pixel and is padded to a multiple of 4 bytes. For example,
    // width 30000 gives (30031 / 32) * 4 = 938 * 4 = 3752 bytes.
    const int rowBytes = (width + 31) / 32 * 4;
    // Computed in 64 bits. For 40000 x 40000 this is 5000 bytes per row times 40000 rows, which is
    // 200,000,000 bytes.
    const qint64 dataBytes = qint64(rowBytes) * height;
    // 14-byte file header, 40-byte info header, and a palette of two 4-byte colours.
    constexpr int kHeaderBytes = 14 + 40 + 8;
    QByteArray bytes(kHeaderBytes, '\0');
    auto put32 = [&](int at, quint32 value) { qToLittleEndian(value, bytes.data() + at); };
    auto put16 = [&](int at, quint16 value) { qToLittleEndian(value, bytes.data() + at); };
    bytes[0] = 'B';
    bytes[1] = 'M';
    // The file-size field always claims the full pixel data, even when the pixels are left out.
    put32(2, quint32(kHeaderBytes + dataBytes));
    // Pixel data starts right after the palette.
    put32(10, kHeaderBytes);
    // Info header size, then width and height, one plane and one bit per pixel.
    put32(14, 40);
    put32(18, quint32(width));
    put32(22, quint32(height));
    put16(26, 1);
    put16(28, 1);
    // Two palette colours are in use. The first entry is left zeroed.
    put32(46, 2);
    put32(58, 0x00FFFFFF);  // the second palette entry: white
    // Without pixels, only 64 filler bytes follow the header, so a 40000 x 40000 header claiming
    // 200,000,062 bytes comes with a 126-byte file.
    return bytes + QByteArray(pixels ? qsizetype(dataBytes) : 64, '\x55');
}

// A black and white picture in the portable bitmap format, of width x height pixels.
QByteArray portableBitmap(int width, int height) {
    // Binary PBM: a text header with the width and height, then rows packed eight pixels per byte
    // and rounded up. For 10050 x 10050 that is 1257 bytes per row, 12,632,850 bytes in all, and
    // 101,002,500 pixels.
    return QStringLiteral("P4\n%1 %2\n").arg(width).arg(height).toLatin1() +
           QByteArray(qsizetype((width + 7) / 8) * height, '\x0f');
}

// Returns the path even when the file could not be opened, so a caller sees the problem only when
// the file is read later.
QString writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes) {
    const QString path = dir.filePath(name);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
    return path;
}

// The format of the character at position.
QTextCharFormat formatAt(const QTextDocument& doc, int position) {
    // A QTextCursor reports the format of the character before its position, so the cursor is set
    // one past position. For position 0 the cursor sits at 1 and yields the format of character 0.
    QTextCursor cursor(doc.findBlock(position));
    cursor.setPosition(position + 1);
    return cursor.charFormat();
}

// Reads the second character of the first match, not the first. When the text is not found, the
// result is an empty format, which is neither an anchor nor has an href.
QTextCharFormat formatOf(const QTextDocument& doc, const QString& text) {
    const QTextCursor found = doc.find(text);
    return found.isNull() ? QTextCharFormat() : formatAt(doc, found.selectionStart() + 1);
}

// Whether the paragraph's own character format (its mark's) is a link.
bool paragraphMarkIsLink(const QTextBlock& block) {
    // Both the anchor flag and a non-empty href are required. An anchor format with no target does
    // not count as a link.
    return block.charFormat().isAnchor() && !block.charFormat().anchorHref().isEmpty();
}

// The position of the sample's picture.
int picturePosition(const QTextDocument& doc) {
    // Inline pictures occupy an object replacement character in a QTextDocument. Returns -1 when
    // the document has none.
    const QTextCursor found = doc.find(QString(QChar::ObjectReplacementCharacter));
    return found.isNull() ? -1 : found.selectionStart();
}

// A disabled action is not triggered and yields false. A case's run step passes this on, so the
// test fails with "could not run" instead of checking an unchanged document.
bool runFor(EditorSample& sample, Action id) {
    QAction* action = sample.action(id);
    if (!action->isEnabled())
        return false;
    action->trigger();
    return true;
}

// Scripts the next dialog: fills the named line edits and spin boxes, then accepts; cancels
// when one of them is missing.
void answerDialog(EditorSample& sample, const QHash<QString, QString>& lines,
                  const QHash<QString, int>& spins = {}) {
    // The lambda captures both maps by value, so it outlives this call. Line edits are filled
    // before spin boxes. A missing object name rejects the dialog, so a renamed widget cancels the
    // command instead of dereferencing null.
    sample.fixture().prompter.dialogs.enqueue([lines, spins](QDialog& dialog) {
        for (auto it = lines.begin(); it != lines.end(); ++it) {
            auto* edit = dialog.findChild<QLineEdit*>(it.key());
            if (!edit)
                return int(QDialog::Rejected);
            edit->setText(it.value());
        }
        for (auto it = spins.begin(); it != spins.end(); ++it) {
            auto* spin = dialog.findChild<QSpinBox*>(it.key());
            if (!spin)
                return int(QDialog::Rejected);
            spin->setValue(it.value());
        }
        return int(QDialog::Accepted);
    });
}

// Setup helper: links the sample's "several words" with the given target. The result of runFor is
// ignored here.
void linkSeveralWords(EditorSample& sample, const QString& target) {
    sample.select(QStringLiteral("several words"));
    answerDialog(sample, {{QStringLiteral("edtTarget"), target}});
    runFor(sample, Action::InsertHyperlink);
}

// Empty when the text is missing or its second character is not an anchor.
QString hrefOf(const QTextDocument& doc, const QString& text) {
    const QTextCharFormat format = formatOf(doc, text);
    return format.isAnchor() ? format.anchorHref() : QString();
}

// Created fresh for each test row. The temporary directory keeps the written files alive while the
// command reads them. The 40 x 30 JPEG and the 2400 x 60 PNG are encoded once per row.
struct Fixture {
    QTemporaryDir dir;
    QByteArray jpeg = encoded(gradient(40, 30), "JPEG");
    QByteArray widePng = encoded(gradient(2400, 60), "PNG");
    QString chosenFont;  // as a dialog showed it
};

// One insert command: what is done before the document is taken as it was, the command
// itself (false when it could not run), and the check of what it changed (empty when right).
struct InsertCase {
    // Runs before the "before" stream is taken, so its changes belong to the baseline and are not
    // expected to be undone.
    std::function<void(EditorSample&, Fixture&)> prepare;
    // Returning false makes the test fail before any check.
    std::function<bool(EditorSample&, Fixture&)> run;
    // Returns an empty string when the change is right, otherwise a message naming what is wrong.
    std::function<QString(EditorSample&, Fixture&)> check;
};

// Filled on the first call and returned unchanged afterwards. The data function and the test
// function therefore see the same cases, and QMap yields the rows in key order.
QMap<QString, InsertCase>& insertCases() {
    static QMap<QString, InsertCase> cases;
    if (!cases.isEmpty())
        return cases;
    // Setup for cases that start from the untouched sample.
    const auto nothing = [](EditorSample&, Fixture&) {};
    cases[QStringLiteral("JPEG picture keeps its bytes")] = {
        nothing,
        [](EditorSample& s, Fixture& f) {
            // Placing the caret before "second" is what later checks rely on, where inserted
            // content appears as "A ...second".
            s.placeCaretAt(QStringLiteral("second paragraph"));
            // Queued as the answer to the command's file prompt.
            s.fixture().prompter.files.enqueue(writeFile(f.dir, QStringLiteral("a.jpg"), f.jpeg));
            return runFor(s, Action::InsertPicture);
        },
        [](EditorSample& s, Fixture& f) -> QString {
            // After insertion the caret sits just past the picture, so the picture is the
            // character at position minus one.
            const QTextCharFormat format =
                formatAt(*s.editor().document(), s.editor().textCursor().position() - 1);
            // The image's name must end in ".jpg".
            if (!format.isImageFormat() || !format.toImageFormat().name().endsWith(".jpg"))
                return QStringLiteral("no JPEG picture at the caret");
            // A 40 x 30 picture must be shown at its natural size, which means no width property
            // is stored.
            if (format.hasProperty(QTextFormat::ImageWidth))
                return QStringLiteral("a small picture was scaled");
            // The original encoded bytes must appear in the saved stream, not a re-encoded copy.
            return s.stream().contains(f.jpeg) ? QString()
                                               : QStringLiteral("the JPEG bytes are not kept");
        }};
    cases[QStringLiteral("wide picture is scaled to the page")] = {
        nothing,
        [](EditorSample& s, Fixture& f) {
            s.placeCaretAt(QStringLiteral("second paragraph"));
            s.fixture().prompter.files.enqueue(
                writeFile(f.dir, QStringLiteral("wide.png"), f.widePng));
            return runFor(s, Action::InsertPicture);
        },
        [](EditorSample& s, Fixture& f) -> QString {
            const QTextImageFormat format =
                formatAt(*s.editor().document(), s.editor().textCursor().position() - 1)
                    .toImageFormat();
            // The width must be set and lie strictly between 0 and the 2400 source pixels.
            if (!format.isValid() || format.width() <= 0 || format.width() >= 2400)
                return QStringLiteral("the picture is not scaled: %1").arg(format.width());
            // The width and height are reals, so the ratio is real division. The source ratio is
            // 60 / 2400 = 0.025; a 600-wide display would need a height of 15 within a tolerance
            // of 0.001.
            if (qAbs(format.height() / format.width() - 60.0 / 2400) > 0.001)
                return QStringLiteral("the proportions changed");
            return s.stream().contains(f.widePng) ? QString()
                                                  : QStringLiteral("the PNG bytes are not kept");
        }};
    cases[QStringLiteral("hyperlink on a selection")] = {
        nothing,
        [](EditorSample& s, Fixture&) {
            s.select(QStringLiteral("several words"));
            // The dialog is accepted only if it opened with the selected text in edtText.
            // Otherwise it is rejected and the check then fails, because runFor still returns
            // true. The widgets are used without null checks.
            s.fixture().prompter.dialogs.enqueue([](QDialog& d) {
                d.findChild<QLineEdit*>(QStringLiteral("edtTarget"))
                    ->setText(QStringLiteral("https://example.org/a"));
                return d.findChild<QLineEdit*>(QStringLiteral("edtText"))->text() ==
                               QStringLiteral("several words")
                           ? int(QDialog::Accepted)
                           : int(QDialog::Rejected);
            });
            return runFor(s, Action::InsertHyperlink);
        },
        [](EditorSample& s, Fixture&) -> QString {
            const QTextDocument& doc = *s.editor().document();
            if (hrefOf(doc, QStringLiteral("several words")) != "https://example.org/a")
                return QStringLiteral("the selection is not linked");
            // Reads the "o" of "words", which lies inside the selection.
            const QTextCharFormat inside = formatOf(doc, QStringLiteral("words of"));
            // The first character of "of" lies after the selection and must stay plain.
            if (formatAt(doc, doc.find(QStringLiteral("of plain")).selectionStart()).isAnchor())
                return QStringLiteral("the link runs beyond the selection");
            // The inside of the link must carry an underline.
            return inside.fontUnderline() ? QString()
                                          : QStringLiteral("the link is not underlined");
        }};
    cases[QStringLiteral("hyperlink typed at the caret")] = {
        nothing,
        [](EditorSample& s, Fixture&) {
            s.placeCaretAt(QStringLiteral("second paragraph"));
            // Both the link text and the target are supplied, because with no selection the text
            // has to be typed into the dialog.
            answerDialog(s, {{QStringLiteral("edtText"), QStringLiteral("Folionest")},
                             {QStringLiteral("edtTarget"), QStringLiteral("https://example.org")}});
            return runFor(s, Action::InsertHyperlink);
        },
        [](EditorSample& s, Fixture&) -> QString {
            const QTextDocument& doc = *s.editor().document();
            // The text goes in exactly at the caret, with no space added before "second".
            if (!doc.toPlainText().contains(QStringLiteral("A Folionestsecond paragraph")))
                return QStringLiteral("the link text is not inserted: ") + doc.toPlainText();
            if (hrefOf(doc, QStringLiteral("Folionest")) != "https://example.org")
                return QStringLiteral("the inserted text is not linked");
            // The editor's current format at the caret decides how the next typed text is
            // formatted, so it must not be an anchor.
            if (s.editor().currentCharFormat().isAnchor())
                return QStringLiteral("text typed next would join the link");
            // The "s" of "second", right after the inserted link, must stay plain.
            return formatAt(doc, doc.find(QStringLiteral("second")).selectionStart()).isAnchor()
                       ? QStringLiteral("the text after the link is linked")
                       : QString();
        }};
    cases[QStringLiteral("hyperlink edited at the caret")] = {
        [](EditorSample& s, Fixture&) {
            linkSeveralWords(s, QStringLiteral("https://example.org/a"));
            s.placeCaretAt(QStringLiteral("ral words"));
        },
        [](EditorSample& s, Fixture&) {
            // The dialog must open with the whole link's text and target even though nothing is
            // selected. The command has to find the link's extent around the caret.
            s.fixture().prompter.dialogs.enqueue([](QDialog& d) {
                auto* text = d.findChild<QLineEdit*>(QStringLiteral("edtText"));
                auto* target = d.findChild<QLineEdit*>(QStringLiteral("edtTarget"));
                if (text->text() != QStringLiteral("several words") ||
                    target->text() != QStringLiteral("https://example.org/a"))
                    return int(QDialog::Rejected);
                text->setText(QStringLiteral("many words"));
                target->setText(QStringLiteral("https://example.org/b"));
                return int(QDialog::Accepted);
            });
            return runFor(s, Action::InsertHyperlink);
        },
        [](EditorSample& s, Fixture&) -> QString {
            const QTextDocument& doc = *s.editor().document();
            // The whole old link text is replaced, and the neighbouring words are kept.
            if (!doc.toPlainText().contains(QStringLiteral("holds many words of plain")))
                return QStringLiteral("the link text is not replaced: ") + doc.toPlainText();
            // Both the first and the last word of the new text must carry the new target.
            return hrefOf(doc, QStringLiteral("many")) == "https://example.org/b" &&
                           hrefOf(doc, QStringLiteral("words of")) == "https://example.org/b"
                       ? QString()
                       : QStringLiteral("the link does not take the new target");
        }};
    cases[QStringLiteral("hyperlink removed by an empty target")] = {
        [](EditorSample& s, Fixture&) {
            linkSeveralWords(s, QStringLiteral("https://example.org/a"));
            // The caret sits at the start of "words", inside the link.
            s.placeCaretAt(QStringLiteral("words of plain"));
        },
        [](EditorSample& s, Fixture&) {
            // An empty target must unlink the text rather than store an empty href.
            answerDialog(s, {{QStringLiteral("edtTarget"), QString()}});
            return runFor(s, Action::InsertHyperlink);
        },
        [](EditorSample& s, Fixture&) -> QString {
            const QTextDocument& doc = *s.editor().document();
            if (!doc.toPlainText().contains(QStringLiteral("holds several words of plain")))
                return QStringLiteral("the text changed");
            // Neither part of the old link may keep the anchor or its underline.
            for (const QString& piece : {QStringLiteral("several"), QStringLiteral("words of")}) {
                const QTextCharFormat format = formatOf(doc, piece);
                if (format.isAnchor() || format.fontUnderline())
                    return QStringLiteral("still a link: ") + piece;
            }
            return {};
        }};
    // Shared check for both ways of inserting a page break. The caret's paragraph must have been
    // split at "paragraph follows".
    const auto pageBreakBeforeFollows = [](EditorSample& s, Fixture&) -> QString {
        const QTextBlock block = s.editor().document()->find(QStringLiteral("follows")).block();
        if (!block.text().startsWith(QStringLiteral("paragraph follows")))
            return QStringLiteral("no new paragraph at the caret: ") + block.text();
        // Tests the AlwaysBefore bit, so other policy bits may also be set.
        if (!(block.blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore))
            return QStringLiteral("the new paragraph does not start a page");
        // The break belongs only to the new paragraph. The one before must keep the automatic
        // policy.
        if (block.previous().blockFormat().pageBreakPolicy() != QTextFormat::PageBreak_Auto)
            return QStringLiteral("the paragraph before starts a page");
        // With the caret in the new paragraph, the remove command must now be enabled.
        return s.action(Action::RemovePageBreak)->isEnabled()
                   ? QString()
                   : QStringLiteral("the break cannot be removed");
    };
    cases[QStringLiteral("page break inserted")] = {
        nothing,
        [](EditorSample& s, Fixture&) {
            s.placeCaretAt(QStringLiteral("paragraph follows"));
            return runFor(s, Action::InsertPageBreak);
        },
        pageBreakBeforeFollows};
    // A keystroke path to the same result as the menu command.
    cases[QStringLiteral("page break typed with Ctrl+Enter")] = {
        nothing,
        [](EditorSample& s, Fixture&) {
            s.placeCaretAt(QStringLiteral("paragraph follows"));
            // The key event is sent straight to the editor. Focus is set first, and run returns
            // true unconditionally, so only the check judges the result.
            s.editor().setFocus();
            QTest::keyClick(&s.editor(), Qt::Key_Return, Qt::ControlModifier);
            return true;
        },
        pageBreakBeforeFollows};
    cases[QStringLiteral("page break removed")] = {
        [](EditorSample& s, Fixture&) {
            s.placeCaretAt(QStringLiteral("paragraph follows"));
            runFor(s, Action::InsertPageBreak);
        },
        [](EditorSample& s, Fixture&) { return runFor(s, Action::RemovePageBreak); },
        [](EditorSample& s, Fixture&) -> QString {
            const QTextBlock block = s.editor().document()->find(QStringLiteral("follows")).block();
            if (block.blockFormat().pageBreakPolicy() != QTextFormat::PageBreak_Auto)
                return QStringLiteral("the break is still there");
            // Once the break is gone, the remove command must turn disabled again.
            return s.action(Action::RemovePageBreak)->isEnabled()
                       ? QStringLiteral("removing stays enabled")
                       : QString();
        }};
    cases[QStringLiteral("horizontal line survives save and load")] = {
        nothing,
        [](EditorSample& s, Fixture&) {
            s.placeCaretAt(QStringLiteral("paragraph follows"));
            return runFor(s, Action::InsertHorizontalLine);
        },
        [](EditorSample& s, Fixture&) -> QString {
            // Loads the saved stream into a separate document, so the check sees what a reopened
            // file holds, not the live editor.
            QTextDocument loaded;
            DocumentStream::Load(s.stream(), loaded);
            const QTextBlock follows = loaded.find(QStringLiteral("paragraph follows")).block();
            const QTextBlock line = follows.previous();
            // The line is an empty paragraph whose trailing ruler width is 100 percent, placed
            // just before the caret's text.
            const QTextLength width =
                line.blockFormat().lengthProperty(QTextFormat::BlockTrailingHorizontalRulerWidth);
            if (width != QTextLength(QTextLength::PercentageLength, 100) || !line.text().isEmpty())
                return QStringLiteral("no line before the caret's text after loading");
            // Splitting at the caret leaves "A second " as its own paragraph before the line.
            return line.previous().text() == QStringLiteral("A second ")
                       ? QString()
                       : QStringLiteral("the text before the line is wrong");
        }};
    const auto copyrightAtCaret = [](EditorSample& s, Fixture&) -> QString {
        return s.editor().document()->toPlainText().contains(QStringLiteral("A \u00A9second"))
                   ? QString()
                   : QStringLiteral("no copyright sign at the caret");
    };
    cases[QStringLiteral("symbol typed as a code")] = {
        nothing,
        [](EditorSample& s, Fixture&) {
            s.placeCaretAt(QStringLiteral("second paragraph"));
            // The check expects U+00A9, so the code "A9" has to be read as hexadecimal.
            answerDialog(s, {{QStringLiteral("edtCode"), QStringLiteral("A9")}});
            return runFor(s, Action::InsertSymbol);
        },
        copyrightAtCaret};
    cases[QStringLiteral("symbol picked in the grid, in a font chosen")] = {
        nothing,
        [](EditorSample& s, Fixture& f) {
            s.placeCaretAt(QStringLiteral("second paragraph"));
            // Captures the fixture by reference. This works only because the dialog runs inside
            // runFor, while the fixture is still alive.
            s.fixture().prompter.dialogs.enqueue([&f](QDialog& d) {
                auto* fonts = d.findChild<QFontComboBox*>(QStringLiteral("cmbFont"));
                // Chooses the last font in the list and records its family for the check.
                fonts->setCurrentIndex(fonts->count() - 1);
                f.chosenFont = fonts->currentFont().family();
                // Latin-1 Supplement starts at U+00A0: U+00A9 is its tenth character.
                d.findChild<QComboBox*>(QStringLiteral("cmbCharset"))->setCurrentIndex(1);
                d.findChild<QTableWidget*>(QStringLiteral("grdChars"))->setCurrentCell(0, 9);
                return int(QDialog::Accepted);
            });
            return runFor(s, Action::InsertSymbol);
        },
        [copyrightAtCaret](EditorSample& s, Fixture& f) -> QString {
            const QTextDocument& doc = *s.editor().document();
            // The first family of the symbol's format must be the one chosen in the dialog.
            const int symbol = doc.find(QStringLiteral("\u00A9")).selectionStart();
            const QStringList families = formatAt(doc, symbol).fontFamilies().toStringList();
            if (families.value(0) != f.chosenFont)
                return QStringLiteral("the symbol is not in the font chosen: ") +
                       families.join(u',');
            return copyrightAtCaret(s, f);
        }};
    cases[QStringLiteral("background colour")] = {
        nothing,
        [](EditorSample& s, Fixture&) {
            s.fixture().prompter.dialogs.enqueue([](QDialog& d) {
                // The command must show a QColorDialog. Any other dialog is rejected and the check
                // fails.
                auto* colors = qobject_cast<QColorDialog*>(&d);
                if (!colors)
                    return int(QDialog::Rejected);
                colors->setCurrentColor(QColor(255, 240, 200));
                return int(QDialog::Accepted);
            });
            return runFor(s, Action::BackgroundColor);
        },
        [](EditorSample& s, Fixture&) -> QString {
            const QBrush brush = s.editor().document()->rootFrame()->frameFormat().background();
            // The colour goes on the root frame as a solid brush.
            return brush.color() == QColor(255, 240, 200) && brush.style() == Qt::SolidPattern
                       ? QString()
                       : QStringLiteral("the background is not the colour chosen");
        }};
    cases[QStringLiteral("background picture tiled")] = {
        nothing,
        [](EditorSample& s, Fixture& f) {
            // The file answer must be queued before the dialog runs, because clicking btnOpen
            // inside the dialog takes the next queued path.
            s.fixture().prompter.files.enqueue(writeFile(f.dir, QStringLiteral("b.jpg"), f.jpeg));
            s.fixture().prompter.dialogs.enqueue([](QDialog& d) {
                d.findChild<QPushButton*>(QStringLiteral("btnOpen"))->click();
                d.findChild<QRadioButton*>(QStringLiteral("rbTiles"))->click();
                return int(QDialog::Accepted);
            });
            return runFor(s, Action::DocumentBackground);
        },
        [](EditorSample& s, Fixture& f) -> QString {
            const QTextFrameFormat format = s.editor().document()->rootFrame()->frameFormat();
            // The tiled texture must be the 40 x 30 JPEG, and its original bytes must be saved.
            if (format.background().style() != Qt::TexturePattern ||
                format.background().textureImage().size() != QSize(40, 30))
                return QStringLiteral("the picture is not the tiled background");
            return s.stream().contains(f.jpeg) ? QString()
                                               : QStringLiteral("the picture's bytes are lost");
        }};
    cases[QStringLiteral("background picture stretched")] = {
        nothing,
        [](EditorSample& s, Fixture& f) {
            // A uniformly red 30 x 20 picture, so any pixel of the stretched background should be
            // red.
            QImage red(30, 20, QImage::Format_RGB32);
            red.fill(Qt::red);
            s.fixture().prompter.files.enqueue(
                writeFile(f.dir, QStringLiteral("red.png"), encoded(red, "PNG")));
            s.fixture().prompter.dialogs.enqueue([](QDialog& d) {
                d.findChild<QPushButton*>(QStringLiteral("btnOpen"))->click();
                d.findChild<QRadioButton*>(QStringLiteral("rbFullWindow"))->click();
                return int(QDialog::Accepted);
            });
            return runFor(s, Action::DocumentBackground);
        },
        [](EditorSample& s, Fixture&) -> QString {
            const QTextFrameFormat format = s.editor().document()->rootFrame()->frameFormat();
            // The background must be referenced by a URL property on the root frame, not only held
            // as a brush.
            if (format.stringProperty(QTextFormat::BackgroundImageUrl).isEmpty())
                return QStringLiteral("the document does not name its background picture");
            QTextDocument loaded;
            DocumentStream::Load(s.stream(), loaded);
            const QTextFrameFormat reloaded = loaded.rootFrame()->frameFormat();
            // Both the URL and the position setting must come back equal after saving and loading.
            for (int property :
                 {int(QTextFormat::BackgroundImageUrl), DocumentBackground::PositionProperty})
                if (reloaded.property(property) != format.property(property))
                    return QStringLiteral("the background is lost on saving and loading");
            // Stretched over the window, the picture shows in its far corner too.
            QWidget* viewport = s.editor().viewport();
            // Grabs the rendered viewport and samples the pixel 3 in from its right and bottom
            // edges.
            const QImage shown = viewport->grab().toImage();
            const QColor corner = shown.pixelColor(shown.width() - 3, shown.height() - 3);
            return corner == QColor(Qt::red)
                       ? QString()
                       : QStringLiteral("the window's corner shows %1").arg(corner.name());
        }};
    cases[QStringLiteral("picture properties size")] = {
        [](EditorSample& s, Fixture&) {
            // Puts the caret at the sample's picture.
            QTextCursor caret(s.editor().document());
            caret.setPosition(picturePosition(*s.editor().document()));
            s.editor().setTextCursor(caret);
        },
        [](EditorSample& s, Fixture&) {
            // Only the width is scripted. The check expects width 12 and height 8, so the dialog
            // must set the height itself.
            answerDialog(s, {}, {{QStringLiteral("spnWidth"), 12}});
            return runFor(s, Action::ItemProperties);
        },
        [](EditorSample& s, Fixture&) -> QString {
            const QTextImageFormat format =
                formatAt(*s.editor().document(), picturePosition(*s.editor().document()))
                    .toImageFormat();
            return format.width() == 12 && format.height() == 8 ? QString()
                                                                : QStringLiteral("shown as %1 x %2")
                                                                      .arg(format.width())
                                                                      .arg(format.height());
        }};
    cases[QStringLiteral("horizontal line width")] = {
        [](EditorSample& s, Fixture&) {
            s.placeCaretAt(QStringLiteral("paragraph follows"));
            runFor(s, Action::InsertHorizontalLine);
            // After inserting, the caret is in "paragraph follows". Moving back one block puts it
            // on the empty line paragraph, so the properties command edits the line.
            s.editor().moveCursor(QTextCursor::PreviousBlock);
        },
        [](EditorSample& s, Fixture&) {
            // 50 in the spin box must become a width of 50 percent.
            answerDialog(s, {}, {{QStringLiteral("spnLineWidth"), 50}});
            return runFor(s, Action::ItemProperties);
        },
        [](EditorSample& s, Fixture&) -> QString {
            const QTextBlock line =
                s.editor().document()->find(QStringLiteral("paragraph follows")).block().previous();
            return line.blockFormat().lengthProperty(
                       QTextFormat::BlockTrailingHorizontalRulerWidth) ==
                           QTextLength(QTextLength::PercentageLength, 50)
                       ? QString()
                       : QStringLiteral("the line keeps its width");
        }};
    return cases;
}

}  // namespace

// Insert commands and the document-wide ones on the sample document in the real window: each
// makes its change, and one undo gives back the document exactly.
class TestInsertActions : public QObject {
    Q_OBJECT
private slots:
    // Each slot builds its own EditorSample, so no state carries over between slots or rows.
    void commandChangesDocumentAndUndoes_data();
    void commandChangesDocumentAndUndoes();
    void badPictureIsRefused_data();
    void badPictureIsRefused();
    void displayOnlyToggles_data();
    void displayOnlyToggles();
    void itemPropertiesInTableOpensTableProperties();
    void readOnlyLeavesOnlyDisplayCommands();
    void linkEndsWithItsText_data();
    void linkEndsWithItsText();
};

// One row per case, named by its key in insertCases.
void TestInsertActions::commandChangesDocumentAndUndoes_data() {
    QTest::addColumn<QString>("name");
    for (const QString& name : insertCases().keys()) QTest::newRow(qPrintable(name)) << name;
}

// Runs the case's setup, command and check in order. It then requires the stream to differ from
// the baseline, the document to be marked modified, and no message to have been shown. Finally, a
// single undo must restore the baseline stream byte for byte, which means the command must be one
// undo step.
void TestInsertActions::commandChangesDocumentAndUndoes() {
    QFETCH(QString, name);
    const InsertCase& command = insertCases()[name];
    EditorSample sample;
    QVERIFY(sample.started());
    Fixture files;
    QVERIFY(files.dir.isValid());
    command.prepare(sample, files);
    const QByteArray before = sample.stream();
    QVERIFY(command.run(sample, files));
    QCOMPARE(command.check(sample, files), QString());
    QVERIFY(sample.stream() != before);
    QVERIFY(sample.editor().document()->isModified());
    QVERIFY(sample.fixture().prompter.messageTexts().isEmpty());
    sample.editor().document()->undo();
    QCOMPARE(sample.stream(), before);
}

// Each row's bytes are written to a file, except the missing-file row, whose path is never
// created.
void TestInsertActions::badPictureIsRefused_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("exists");
    QTest::newRow("empty file") << QByteArray() << true;
    QTest::newRow("not a picture")
        << QByteArray("GIF89a but then nothing of a picture", 36) << true;
    // Claims 40000 x 40000 pixels, which is 1.6 billion, but carries only 64 bytes of data.
    QTest::newRow("huge picture header") << bitmap(40000, 40000, false) << true;
    // Pictures that would decode, refused by their size alone (the second one Qt's own limit on
    // decoded pictures refuses as well).
    QTest::newRow("30000 pixels wide") << bitmap(30000, 2, true) << true;
    QTest::newRow("over 100 megapixels") << portableBitmap(10050, 10050) << true;
    QTest::newRow("missing file") << QByteArray() << false;
}

// Every refusal must end the same way: exactly one translated error message with an error icon, an
// unchanged stream, and an unmodified document.
void TestInsertActions::badPictureIsRefused() {
    QFETCH(QByteArray, bytes);
    QFETCH(bool, exists);
    EditorSample sample;
    QVERIFY(sample.started());
    QTemporaryDir dir;
    // The name ends in ".bmp" whatever the content, so the file name gives no hint of the real
    // format.
    const QString path = exists ? writeFile(dir, QStringLiteral("bad.bmp"), bytes)
                                : dir.filePath(QStringLiteral("absent.png"));
    const QByteArray before = sample.stream();
    sample.placeCaretAt(QStringLiteral("second paragraph"));
    ScriptedPrompter& prompter = sample.fixture().prompter;
    prompter.files.enqueue(path);
    sample.action(Action::InsertPicture)->trigger();
    QCOMPARE(prompter.messageTexts(),
             QStringList{ReadTranslation(QStringLiteral("ErrorLoadingImageFile"))});
    QCOMPARE(prompter.shown.last().icon, Prompter::Icon::Error);
    QCOMPARE(sample.stream(), before);
    QVERIFY(!sample.editor().document()->isModified());
}

void TestInsertActions::displayOnlyToggles_data() {
    // The action id is kept as an int in the data table and cast back in the test.
    QTest::addColumn<int>("action");
    QTest::addColumn<bool>("initiallyChecked");
    QTest::newRow("nonprinting characters") << int(Action::ShowSpecialCharacters) << false;
    QTest::newRow("word wrap") << int(Action::WordWrap) << true;
}

// Showing nonprinting characters and wrapping words change how the document looks, never the
// document; the choice holds for the next document loaded.
void TestInsertActions::displayOnlyToggles() {
    QFETCH(int, action);
    QFETCH(bool, initiallyChecked);
    EditorSample sample;
    QVERIFY(sample.started());
    QTextEdit& editor = sample.editor();
    QTextDocument& doc = *editor.document();
    // Word wrap shows as wrapping at the widget width. Nonprinting characters count as shown only
    // if all three option flags are set.
    auto shownState = [&] {
        if (Action(action) == Action::WordWrap)
            return editor.lineWrapMode() == QTextEdit::WidgetWidth;
        const QTextOption::Flags flags = doc.defaultTextOption().flags();
        return flags.testFlag(QTextOption::ShowTabsAndSpaces) &&
               flags.testFlag(QTextOption::ShowLineAndParagraphSeparators) &&
               flags.testFlag(QTextOption::ShowDocumentTerminator);
    };
    QCOMPARE(shownState(), initiallyChecked);
    // Toggling must leave the stream unchanged, the document unmodified, and nothing to undo.
    const QByteArray before = sample.stream();
    QAction* toggle = sample.action(Action(action));
    QVERIFY(toggle->isCheckable());
    toggle->trigger();
    QCOMPARE(toggle->isChecked(), !initiallyChecked);
    QCOMPARE(shownState(), !initiallyChecked);
    QCOMPARE(sample.stream(), before);
    QVERIFY(!doc.isModified());
    QVERIFY(!doc.isUndoAvailable());
    // Another document loaded as the program loads one.
    editor.clear();
    DocumentStream::Load(before, doc);
    editor.moveCursor(QTextCursor::Start);
    QCOMPARE(shownState(), !initiallyChecked);
    toggle->trigger();
    QCOMPARE(shownState(), initiallyChecked);
    QCOMPARE(sample.stream(), before);
    QVERIFY(!doc.isModified());
}

void TestInsertActions::itemPropertiesInTableOpensTableProperties() {
    EditorSample sample;
    QVERIFY(sample.started());
    // The sample document contains a table. The caret goes into one of its cells.
    sample.placeCaretInCell(1, 2);
    // Counts how often the table-properties action fires.
    QSignalSpy table(sample.action(Action::TableProperties), &QAction::triggered);
    QVERIFY(sample.action(Action::ItemProperties)->isEnabled());
    sample.action(Action::ItemProperties)->trigger();
    // Inside a table, the item-properties command hands over to table properties exactly once.
    QCOMPARE(table.count(), 1);
    // Plain text holds no item, so the command must turn disabled.
    sample.placeCaretAt(QStringLiteral("second paragraph"));
    QVERIFY(!sample.action(Action::ItemProperties)->isEnabled());
}

void TestInsertActions::readOnlyLeavesOnlyDisplayCommands() {
    EditorSample sample;
    QVERIFY(sample.started());
    sample.editor().setReadOnly(true);
    // Every command that changes the document must turn disabled in read-only mode. A failure
    // names the action by its object name.
    for (Action id : {Action::InsertPicture, Action::InsertHyperlink, Action::InsertPageBreak,
                      Action::InsertHorizontalLine, Action::InsertSymbol,
                      Action::DocumentBackground, Action::BackgroundColor})
        QVERIFY2(!sample.action(id)->isEnabled(), qPrintable(sample.action(id)->objectName()));
    QVERIFY(sample.action(Action::ShowSpecialCharacters)->isEnabled());
    QVERIFY(sample.action(Action::WordWrap)->isEnabled());
    // Leaving read-only mode must enable the commands again.
    sample.editor().setReadOnly(false);
    QVERIFY(sample.action(Action::InsertPicture)->isEnabled());
}

void TestInsertActions::linkEndsWithItsText_data() {
    // Positions are 0 to 3 for "see ", 4 to 7 for the link "site", and 8 right after it. The value
    // -1 means the End key in a document that ends with the link.
    QTest::addColumn<int>("caret");  // in "see site end": 8 just after the link
    QTest::addColumn<bool>("enter");
    QTest::addColumn<bool>("linked");  // whether "typed" joins the link
    QTest::newRow("End and Enter after a link") << -1 << true << false;
    QTest::newRow("End after a link") << -1 << false << false;
    QTest::newRow("just after a link, text following") << 8 << false << false;
    QTest::newRow("Enter just after a link, text following") << 8 << true << false;
    QTest::newRow("just before a link") << 4 << false << false;
    QTest::newRow("inside a link") << 6 << false << true;
}

// Builds "see " plain, then "site" linked, underlined and blue. " end" is added in a blank format
// only for the positioned rows. It then types "typed" at the chosen place, optionally after Enter.
void TestInsertActions::linkEndsWithItsText() {
    QFETCH(int, caret);
    QFETCH(bool, enter);
    QFETCH(bool, linked);
    EditorSample sample;
    QVERIFY(sample.started());
    QTextEdit& editor = sample.editor();
    editor.clear();
    QTextCursor cursor(editor.document());
    cursor.insertText(QStringLiteral("see "));
    // Starts from the format of "see " and adds the link properties to it.
    QTextCharFormat link = cursor.charFormat();
    link.setAnchor(true);
    link.setAnchorHref(QStringLiteral("https://example.org/"));
    link.setFontUnderline(true);
    link.setForeground(QColor(0, 0, 255));
    cursor.insertText(QStringLiteral("site"), link);
    if (caret >= 0)
        cursor.insertText(QStringLiteral(" end"), QTextCharFormat());
    editor.moveCursor(QTextCursor::Start);
    if (caret < 0) {
        // Moves the caret to the end of the only line, right after the link.
        QTest::keyClick(&editor, Qt::Key_End);
    } else {
        QTextCursor at(editor.document());
        // A cursor takes the format of the character before it. At 6 that character is inside the
        // link; at 4 it is the plain space; at 8 it is the link's last letter, yet the typed text
        // must not join the link there.
        at.setPosition(caret);
        editor.setTextCursor(at);
    }
    if (enter)
        QTest::keyClick(&editor, Qt::Key_Return);
    QTest::keyClicks(&editor, QStringLiteral("typed"));
    const QTextDocument& doc = *editor.document();
    const QTextCharFormat typed = formatOf(doc, QStringLiteral("typed"));
    // The typed text must agree with the expected outcome on all three properties: href,
    // underline, and an explicit foreground.
    QCOMPARE(typed.anchorHref(), linked ? link.anchorHref() : QString());
    QCOMPARE(typed.fontUnderline(), linked);
    QCOMPARE(typed.hasProperty(QTextFormat::ForegroundBrush), linked);
    // A new paragraph is the paragraph's own, in the editor and in the exported page.
    const QTextBlock block = doc.find(QStringLiteral("typed")).block();
    // The paragraph's own mark must not carry the link, even when Enter was pressed right after
    // it.
    QVERIFY(!paragraphMarkIsLink(block));
    QTemporaryDir dir;
    const QString page = dir.filePath(QStringLiteral("page.htm"));
    QVERIFY(HtmlWriter::Write(doc, page, QStringLiteral("page")));
    QFile written(page);
    QVERIFY(written.open(QIODevice::ReadOnly));
    const QByteArray html = written.readAll();
    // Only one link may be exported, so neither the typed text nor the new paragraph may create a
    // second one.
    QCOMPARE(html.count("<a href"), 1);
    const qsizetype linkStart = html.indexOf("<a href");
    // Takes the HTML from the start of the link to its closing tag. Whether "typed" lies inside it
    // must match the expectation.
    const QByteArray linkText = html.mid(linkStart, html.indexOf("</a>", linkStart) - linkStart);
    QCOMPARE(linkText.contains("typed"), linked);
}

// Creates the application and runs every private slot. The moc include is needed because the
// Q_OBJECT class is declared in this source file.
QTEST_MAIN(TestInsertActions)
#include "tst_insertactions.moc"
