/*
 * Implements the editor's insert commands for pictures, hyperlinks, page breaks, horizontal lines
 * and symbols, and the switch that shows nonprinting characters. Most commands edit through
 * EditorFormatter, passing a lambda that receives the cursor to change, while the hyperlink
 * command works on its own cursor inside one edit block. The helpers in the anonymous namespace
 * locate links. linkAt reads the target of one character, and linkRange widens that to the run
 * with the same target in the paragraph. linkSpotAt picks the range a link command acts on, and
 * unlink strips links from a range. The nonprinting-character state lives in the checkable action
 * and is pushed onto the document's default text option.
 */
#include "editor/actions/InsertActions.h"

#include <QAction>
#include <QLineEdit>
#include <QPageSize>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QTextOption>

#include "config/Translation.h"
#include "config/ui/Prompter.h"
#include "editor/EditorFormatter.h"
#include "editor/LinkFormat.h"
#include "editor/PictureFile.h"
#include "editor/RichTextEditor.h"
#include "editor/dialogs/HyperlinkDialog.h"
#include "editor/dialogs/SymbolDialog.h"

namespace {

// Together these flags draw tabs, spaces, line and paragraph ends and the end-of-document mark
// when set on the text option.
constexpr QTextOption::Flags kSpecialCharacterFlags = QTextOption::ShowTabsAndSpaces |
                                                      QTextOption::ShowLineAndParagraphSeparators |
                                                      QTextOption::ShowDocumentTerminator;

// A stretch of the document: [start, end).
struct TextRange {
    int start = 0;
    int end = 0;
    // Any range whose end is not after its start is empty, so a default-built range {0, 0} is
    // empty.
    bool isEmpty() const { return start >= end; }
};

// The target of the link on the character at position; empty when it is no link.
QString linkAt(const QTextDocument& doc, int position) {
    // characterCount includes the closing paragraph separator, so the last position that can carry
    // a link is characterCount() - 2; any position outside that gives an empty target.
    if (position < 0 || position >= doc.characterCount() - 1)
        return {};
    QTextCursor cursor(doc.findBlock(position));
    cursor.setPosition(position);
    // The one-character selection makes charFormat report the character at position itself, not
    // the one before a bare cursor.
    cursor.setPosition(position + 1, QTextCursor::KeepAnchor);
    const QTextCharFormat format = cursor.charFormat();
    return format.isAnchor() ? format.anchorHref() : QString();
}

// The whole run of text in position's paragraph that links to href and holds position.
TextRange linkRange(const QTextDocument& doc, int position, const QString& href) {
    TextRange run;
    const QTextBlock block = doc.findBlock(position);
    // Consecutive fragments with the same target grow the run; a fragment without it ends the run,
    // which is returned when it holds position and dropped otherwise. For example, link fragments
    // [5,8) and [8,12) make the run [5,12).
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        const QTextCharFormat format = fragment.charFormat();
        const bool linked = format.isAnchor() && format.anchorHref() == href;
        if (!linked) {
            if (position >= run.start && position < run.end)
                return run;
            run = {};
            continue;
        }
        // A fragment that does not continue the current run starts a new one at its own position.
        if (run.isEmpty() || fragment.position() != run.end)
            run.start = fragment.position();
        run.end = fragment.position() + fragment.length();
    }
    // A run that reaches the end of the paragraph is checked here, since inside the loop a run is
    // checked only when a non-link fragment follows it.
    return position >= run.start && position < run.end ? run : TextRange{};
}

QTextCharFormat linkFormat(const QString& target) {
    QTextCharFormat format;
    format.setAnchor(true);
    format.setAnchorHref(target);
    // New links get a fixed look of pure blue (0, 0, 255) text with an underline.
    format.setForeground(QColor(0, 0, 255));
    format.setFontUnderline(true);
    return format;
}

// Takes the link and its look off every piece of text in range.
void unlink(QTextCursor& cursor, TextRange range) {
    struct Piece {
        TextRange range;
        QTextCharFormat format;
    };
    // Collected first: changing a format merges and splits the fragments being walked.
    QList<Piece> pieces;
    const QTextDocument& doc = *cursor.document();
    for (QTextBlock block = doc.findBlock(range.start);
         block.isValid() && block.position() < range.end; block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            // Each fragment is clipped to the range, so a link that begins before range.start
            // changes only from range.start on.
            const TextRange piece{qMax(range.start, fragment.position()),
                                  qMin(range.end, fragment.position() + fragment.length())};
            if (!piece.isEmpty())
                pieces.append({piece, fragment.charFormat()});
        }
    }
    for (const Piece& piece : pieces) {
        // Each piece is reformatted from its own recorded format, so parts of the range with
        // different formatting keep their differences apart from the link.
        cursor.setPosition(piece.range.start);
        cursor.setPosition(piece.range.end, QTextCursor::KeepAnchor);
        cursor.setCharFormat(LinkFormat::WithoutLink(piece.format));
    }
}

// A selection of plain text on one paragraph may be edited as the link's text.
bool isPlainRun(const QString& selected) {
    // A paragraph or line separator, or the placeholder character of a picture, means the
    // selection is not a single plain run; an empty selection counts as plain.
    for (QChar c : selected)
        if (c == QChar::ParagraphSeparator || c == QChar::LineSeparator ||
            c == QChar::ObjectReplacementCharacter)
            return false;
    return true;
}

// Where a link command works: the selection, else the whole link the caret is in (or just
// after), else the caret; with the target of the link found there.
struct LinkSpot {
    TextRange range;
    QString href;
};

LinkSpot linkSpotAt(const QTextCursor& caret) {
    const QTextDocument& doc = *caret.document();
    // With a selection, the target is read only from its first character.
    if (caret.hasSelection())
        return {{caret.selectionStart(), caret.selectionEnd()},
                linkAt(doc, caret.selectionStart())};
    const int position = caret.position();
    // The character after the caret is tried first, then the one before it, so a caret just past a
    // link's last character still finds that link.
    for (int inside : {position, position - 1}) {
        const QString href = linkAt(doc, inside);
        if (href.isEmpty())
            continue;
        const TextRange range = linkRange(doc, inside, href);
        if (!range.isEmpty())
            return {range, href};
    }
    // With no link found the range is empty at the caret, and a new link's text is inserted there.
    return {{position, position}, {}};
}

}  // namespace

InsertActions::InsertActions(const EditorActionContext& context, QObject* parent)
    : EditorActionGroup(context, parent) {
    add(Action::InsertPicture, tr("&Picture..."), {}, &InsertActions::insertPicture);
    add(Action::InsertHyperlink, tr("Hypertext &Link..."), QKeySequence(Qt::CTRL | Qt::Key_K),
        &InsertActions::insertHyperlink);
    add(Action::InsertPageBreak, tr("&Insert Page Break"), QKeySequence(Qt::CTRL | Qt::Key_Return),
        &InsertActions::insertPageBreak);
    add(Action::RemovePageBreak, tr("&Remove Page Break"), {}, &InsertActions::removePageBreak);
    add(Action::InsertHorizontalLine, tr("&Horizontal Line"), {},
        &InsertActions::insertHorizontalLine);
    add(Action::InsertSymbol, tr("&Symbol..."), {}, &InsertActions::insertSymbol);
    add(Action::ShowSpecialCharacters, tr("&Nonprinting Characters"), {},
        &InsertActions::showSpecialCharacters)
        ->setCheckable(true);
    // Loading another document into the editor resets its text option; the choice stays.
    connect(&m_editor, &QTextEdit::textChanged, this, &InsertActions::applySpecialCharacters);
}

void InsertActions::updateStates() {
    enableForEditing({Action::InsertPicture, Action::InsertHyperlink, Action::InsertPageBreak,
                      Action::InsertHorizontalLine, Action::InsertSymbol});
    enableForEditing({Action::RemovePageBreak}, caretParagraphBreaksPage());
    // Showing nonprinting characters stays available whether or not the document can be edited.
    action(Action::ShowSpecialCharacters)->setEnabled(true);
    applySpecialCharacters();
}

void InsertActions::insertPicture() {
    const QString title = ReadTranslation(QStringLiteral("InsertPicture"));
    const QString path = m_context.prompter.openFileName(
        m_context.window, title, QString(),
        PictureFile::FileFilter(ReadTranslation(QStringLiteral("flt_Pictures"))));
    if (path.isEmpty())
        return;
    // A file that cannot be read is reported, and nothing is inserted.
    const std::optional<PictureFile> file = PictureFile::Read(path);
    if (!file) {
        m_context.prompter.message(m_context.window, title,
                                   ReadTranslation(QStringLiteral("ErrorLoadingImageFile")),
                                   Prompter::Icon::Error);
        return;
    }
    QTextImageFormat picture;
    // addTo stores the picture in the document and returns the name that the image format refers
    // to.
    picture.setName(file->addTo(*m_editor.document(), QStringLiteral("picture")));
    // A picture wider than the page is shown scaled down to it; its bytes stay as read.
    const double widest = pageTextWidth();
    if (file->size().width() > widest) {
        picture.setWidth(widest);
        // The height is scaled by the same factor to keep the aspect ratio: a 1600 by 1200 picture
        // with 640 available becomes 640 by 480.
        picture.setHeight(file->size().height() * widest / file->size().width());
    }
    EditorFormatter(m_editor).edit([&](QTextCursor& cursor) { cursor.insertImage(picture); });
}

double InsertActions::pageTextWidth() const {
    // The page is A4 (210 mm wide), less one print margin on each side, turned into screen pixels
    // through inches. With a 20 mm margin, for example, 170 mm / 25.4 * 96 dpi gives about 642.5
    // pixels.
    const double pageMm = QPageSize(QPageSize::A4).size(QPageSize::Millimeter).width();
    const double textMm = pageMm - 2 * RichTextEditor::kPrintMarginMm;
    return textMm / 25.4 * m_editor.logicalDpiX();
}

void InsertActions::insertHyperlink() {
    QTextDocument& doc = *m_editor.document();
    const LinkSpot spot = linkSpotAt(m_editor.textCursor());
    QTextCursor editing(&doc);
    editing.setPosition(spot.range.start);
    editing.setPosition(spot.range.end, QTextCursor::KeepAnchor);
    const QString oldText = editing.selectedText();
    // The text is offered for editing only when it is a single plain run; the flag is passed to
    // the dialog alongside the text.
    const bool textEditable = isPlainRun(oldText);

    HyperlinkDialog dialog(m_context.window);
    dialog.setLinkText(oldText, textEditable);
    dialog.setTarget(spot.href);
    if (m_context.prompter.runDialog(dialog) != QDialog::Accepted)
        return;
    const QString target = dialog.target();
    QString text = dialog.linkText();
    // The text is rewritten when it may be edited and there was either nothing at the spot (a bare
    // caret) or the user changed it. An empty text then falls back to the target, so a new link
    // shows its address.
    const bool replaceText = textEditable && (spot.range.isEmpty() || text != oldText);
    if (replaceText && text.isEmpty())
        text = target;
    // There is nothing to do when no target was entered, no link was there, and the text stays as
    // it was.
    if (target.isEmpty() && spot.href.isEmpty() && !replaceText)
        return;

    editing.beginEditBlock();
    // The old link is removed when the target is cleared or the text is replaced, so no stale
    // target survives; a new target on unchanged text is just merged over the old one.
    if (!spot.href.isEmpty() && (target.isEmpty() || replaceText))
        unlink(editing, spot.range);
    if (replaceText) {
        editing.setPosition(spot.range.start);
        editing.setPosition(spot.range.end, QTextCursor::KeepAnchor);
        // The new text takes the format charFormat reports for the old range, with the link merged
        // on top when there is a target.
        QTextCharFormat format = editing.charFormat();
        if (!target.isEmpty())
            format.merge(linkFormat(target));
        editing.insertText(text, format);
    } else if (!target.isEmpty()) {
        editing.mergeCharFormat(linkFormat(target));
    }
    editing.endEditBlock();
    // The caret is left after the edited range, with nothing selected.
    editing.clearSelection();
    m_editor.setTextCursor(editing);
    // What is typed after the link is no part of it.
    m_editor.setCurrentCharFormat(LinkFormat::WithoutLink(editing.charFormat()));
}

void InsertActions::insertPageBreak() {
    EditorFormatter(m_editor).edit([](QTextCursor& cursor) {
        // A selection is replaced by the break. The new paragraph copies the current paragraph
        // format with AlwaysBefore added, so the text after the caret begins a new page and keeps
        // its other paragraph settings.
        cursor.removeSelectedText();
        QTextBlockFormat format = cursor.blockFormat();
        format.setPageBreakPolicy(format.pageBreakPolicy() | QTextFormat::PageBreak_AlwaysBefore);
        cursor.insertBlock(format, cursor.charFormat());
    });
}

bool InsertActions::caretParagraphBreaksPage() const {
    return m_editor.textCursor().blockFormat().pageBreakPolicy() &
           QTextFormat::PageBreak_AlwaysBefore;
}

void InsertActions::removePageBreak() {
    if (!caretParagraphBreaksPage())
        return;
    EditorFormatter(m_editor).edit([](QTextCursor& cursor) {
        QTextBlockFormat format = cursor.block().blockFormat();
        const auto policy = format.pageBreakPolicy() & ~QTextFormat::PageBreak_AlwaysBefore;
        // When no other policy bit remains, the property is cleared rather than set to Auto, so
        // the paragraph's format carries no page-break property at all.
        if (policy == QTextFormat::PageBreak_Auto)
            format.clearProperty(QTextFormat::PageBreakPolicy);
        else
            format.setPageBreakPolicy(policy);
        cursor.setBlockFormat(format);
    });
    // Only the paragraph's format changed: nothing else tells the commands.
    updateStates();
}

// The line is a paragraph of its own that carries the ruler, as Qt makes it of an HTML <hr>.
void InsertActions::insertHorizontalLine() {
    EditorFormatter(m_editor).edit([](QTextCursor& cursor) {
        cursor.removeSelectedText();
        const QTextBlockFormat paragraph = cursor.blockFormat();
        const QTextCharFormat characters = cursor.charFormat();
        // In the middle of a paragraph the text is split first, so the part before the caret stays
        // above the line. The second split leaves an empty paragraph before the caret, which
        // becomes the line: "ab|cd" turns into "ab", the line paragraph, then "|cd".
        if (!cursor.atBlockStart())
            cursor.insertBlock(paragraph, characters);
        cursor.insertBlock(paragraph, characters);
        QTextCursor line(cursor.block().previous());
        QTextBlockFormat ruler;
        ruler.setProperty(QTextFormat::BlockTrailingHorizontalRulerWidth,
                          QTextLength(QTextLength::PercentageLength, 100));
        // The line paragraph gets a fresh block format instead of the copied one, and it is taken
        // out of any list it inherited from the split paragraph.
        line.setBlockFormat(ruler);
        if (line.block().textList())
            line.block().textList()->remove(line.block());
    });
}

void InsertActions::insertSymbol() {
    SymbolDialog dialog(m_context.window);
    const QStringList families = m_editor.textCursor().charFormat().fontFamilies().toStringList();
    // The dialog opens on the first font family at the caret, or on the document's default font
    // when the caret's format names none.
    dialog.setFontFamily(families.isEmpty() ? m_editor.document()->defaultFont().family()
                                            : families.first());
    if (m_context.prompter.runDialog(dialog) != QDialog::Accepted)
        return;
    const std::optional<char32_t> character = dialog.character();
    // A dialog that is accepted without a chosen character inserts nothing.
    if (!character)
        return;
    const QString family = dialog.fontFamily();
    EditorFormatter(m_editor).edit([&](QTextCursor& cursor) {
        QTextCharFormat format = cursor.charFormat();
        format.setFontFamilies({family});
        // fromUcs4 turns the code point into one or two UTF-16 units, so a character outside the
        // basic plane goes in as a surrogate pair.
        cursor.insertText(QString::fromUcs4(&*character, 1), format);
    });
}

void InsertActions::showSpecialCharacters(bool) {
    applySpecialCharacters();
}

void InsertActions::applySpecialCharacters() {
    QTextDocument& doc = *m_editor.document();
    QTextOption option = doc.defaultTextOption();
    // The action's checked state is the only record of the choice; only these flags are added or
    // removed, and the option's other flags stay as they were.
    const bool shown = action(Action::ShowSpecialCharacters)->isChecked();
    const QTextOption::Flags flags =
        shown ? option.flags() | kSpecialCharacterFlags : option.flags() & ~kSpecialCharacterFlags;
    // Returns early when the flags already match, which is the common case on each textChanged
    // signal.
    if (flags == option.flags())
        return;
    option.setFlags(flags);
    // The option is how the document is shown, not part of it: the modified mark stays.
    const bool modified = doc.isModified();
    doc.setDefaultTextOption(option);
    if (doc.isModified() != modified)
        doc.setModified(modified);
}
