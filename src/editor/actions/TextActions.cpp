/*
 * Provides the character-formatting actions and keeps their ticks in step with the format at the
 * caret. Toggles and colours build a format holding just one property and merge it through
 * EditorFormatter. Size steps and offset fonts instead go through CharRuns::Merge, so each run of
 * the selection gets a value computed from its own size. Font and colour dialogs run through the
 * prompter and change nothing when cancelled. Change Case reads the selection or the word at the
 * caret as runs, picks one target case from their joined text, and rewrites each run in place with
 * its own format.
 */
#include "editor/actions/TextActions.h"

#include <QAction>
#include <QColorDialog>
#include <QTextCursor>
#include <QTextDocument>
#include <optional>

#include "config/ui/Prompter.h"
#include "editor/CharRuns.h"
#include "editor/EditorFormatter.h"
#include "editor/FontSizeSteps.h"
#include "editor/RichTextEditor.h"
#include "editor/TextCase.h"
#include "editor/dialogs/FontDialog.h"

TextActions::TextActions(const EditorActionContext& context, QObject* parent)
    : EditorActionGroup(context, parent) {
    add(Action::Fonts, tr("F&onts..."), {}, &TextActions::chooseFont);
    add(Action::FontDialog, tr("&Font..."), {}, &TextActions::chooseFont);
    add(Action::Bold, tr("&Bold"), QKeySequence::Bold, &TextActions::toggleBold)
        ->setCheckable(true);
    add(Action::Italic, tr("&Italic"), QKeySequence::Italic, &TextActions::toggleItalic)
        ->setCheckable(true);
    add(Action::Underline, tr("&Underline"), QKeySequence::Underline, &TextActions::toggleUnderline)
        ->setCheckable(true);
    add(Action::Strikeout, tr("&Strikeout"), {}, &TextActions::toggleStrikeout)->setCheckable(true);
    add(Action::Overline, tr("&Overline"), {}, &TextActions::toggleOverline)->setCheckable(true);
    add(Action::AllCaps, tr("&All Capitals"), {}, &TextActions::toggleAllCaps)->setCheckable(true);
    add(Action::FontGrow, tr("&Grow Font"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Period),
        &TextActions::growFont);
    add(Action::FontShrink, tr("Shrin&k Font"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Comma),
        &TextActions::shrinkFont);
    add(Action::FontGrowOnePoint, tr("Grow Font by One &Point"),
        QKeySequence(Qt::CTRL | Qt::Key_BracketRight), &TextActions::growFontOnePoint);
    add(Action::FontShrinkOnePoint, tr("Shrink Font by One P&oint"),
        QKeySequence(Qt::CTRL | Qt::Key_BracketLeft), &TextActions::shrinkFontOnePoint);
    add(Action::TextColor, tr("Text &Color..."), {}, &TextActions::chooseTextColor);
    add(Action::TextBackColor, tr("Text Bac&kground Color..."), {},
        &TextActions::chooseTextBackColor);
    add(Action::CharCase, tr("Change &Case"), QKeySequence(Qt::SHIFT | Qt::Key_F3),
        &TextActions::changeCase);
}

void TextActions::updateStates() {
    const QTextCharFormat format = m_editor.currentCharFormat();
    // Any weight at or above QFont::Bold ticks Bold, heavier weights included.
    action(Action::Bold)->setChecked(format.fontWeight() >= QFont::Bold);
    action(Action::Italic)->setChecked(format.fontItalic());
    action(Action::Underline)->setChecked(format.fontUnderline());
    action(Action::Strikeout)->setChecked(format.fontStrikeOut());
    action(Action::Overline)->setChecked(format.fontOverline());
    action(Action::AllCaps)->setChecked(format.fontCapitalization() == QFont::AllUppercase);
    enableForEditing({Action::Fonts, Action::FontDialog, Action::Bold, Action::Italic,
                      Action::Underline, Action::Strikeout, Action::Overline, Action::AllCaps,
                      Action::FontGrow, Action::FontShrink, Action::FontGrowOnePoint,
                      Action::FontShrinkOnePoint, Action::TextColor, Action::TextBackColor,
                      Action::CharCase});
}

void TextActions::toggleBold(bool on) {
    QTextCharFormat format;
    // Unticking sets Normal weight, not whatever lighter or heavier weight the text had before.
    format.setFontWeight(on ? QFont::Bold : QFont::Normal);
    EditorFormatter(m_editor).mergeCharFormat(format);
}

void TextActions::toggleItalic(bool on) {
    QTextCharFormat format;
    format.setFontItalic(on);
    EditorFormatter(m_editor).mergeCharFormat(format);
}

void TextActions::toggleUnderline(bool on) {
    QTextCharFormat format;
    format.setFontUnderline(on);
    EditorFormatter(m_editor).mergeCharFormat(format);
}

void TextActions::toggleStrikeout(bool on) {
    QTextCharFormat format;
    format.setFontStrikeOut(on);
    EditorFormatter(m_editor).mergeCharFormat(format);
}

void TextActions::toggleOverline(bool on) {
    QTextCharFormat format;
    format.setFontOverline(on);
    EditorFormatter(m_editor).mergeCharFormat(format);
}

void TextActions::toggleAllCaps(bool on) {
    QTextCharFormat format;
    // Unticking sets MixedCase on the whole selection, replacing any other capitalization a run
    // had.
    format.setFontCapitalization(on ? QFont::AllUppercase : QFont::MixedCase);
    EditorFormatter(m_editor).mergeCharFormat(format);
}

void TextActions::growFont() {
    stepFontSize(+1, false);
}

void TextActions::shrinkFont() {
    stepFontSize(-1, false);
}

void TextActions::growFontOnePoint() {
    stepFontSize(+1, true);
}

void TextActions::shrinkFontOnePoint() {
    stepFontSize(-1, true);
}

double TextActions::pointSize(const QTextCharFormat& format) const {
    // Falls back to the document's default font when the run sets no point size of its own.
    return format.hasProperty(QTextFormat::FontPointSize)
               ? format.fontPointSize()
               : m_editor.document()->defaultFont().pointSizeF();
}

void TextActions::stepFontSize(int direction, bool onePoint) {
    // onePoint picks FontSizeSteps::OnePoint over FontSizeSteps::Next. Each run steps from its own
    // size, so 10 pt and 14 pt text each move by their own step rather than all landing on one
    // size.
    CharRuns::Merge(m_editor, [this, direction, onePoint](const QTextCharFormat& run) {
        const double size = pointSize(run);
        QTextCharFormat format;
        format.setFontPointSize(onePoint ? FontSizeSteps::OnePoint(size, direction)
                                         : FontSizeSteps::Next(size, direction));
        return format;
    });
}

void TextActions::chooseFont() {
    QTextCharFormat current = m_editor.currentCharFormat();
    QSet<int> mixed;
    // With a selection, the dialog starts from the first run's format and learns which properties
    // differ across runs. Without one, it uses the format at the caret and nothing counts as
    // mixed.
    if (m_editor.textCursor().hasSelection()) {
        const QList<CharRuns::Run> runs = CharRuns::Of(m_editor.textCursor());
        current = runs.isEmpty() ? current : runs.first().format;
        mixed = CharRuns::MixedProperties(runs);
    }
    FontDialog dialog(m_context.window, m_context.prompter, current, mixed,
                      m_editor.document()->defaultFont());
    if (m_context.prompter.runDialog(dialog) != QDialog::Accepted)
        return;
    const QTextCharFormat changes = dialog.changes();
    const std::optional<double> offset = dialog.offsetPoints();
    // An accepted dialog with no changed property does nothing, even when an offset is set.
    if (changes.properties().isEmpty())
        return;
    if (!offset) {
        EditorFormatter(m_editor).mergeCharFormat(changes);
        return;
    }
    // An offset in points is a different share of each run's size.
    CharRuns::Merge(m_editor, [this, &changes, offset](const QTextCharFormat& run) {
        QTextCharFormat format = changes;
        // When the dialog also changes the size, the offset is measured against that new size;
        // otherwise against the run's own size. FontDialog::OffsetPercent turns it into the
        // baseline offset.
        const double size = changes.hasProperty(QTextFormat::FontPointSize)
                                ? changes.fontPointSize()
                                : pointSize(run);
        format.setBaselineOffset(FontDialog::OffsetPercent(*offset, size));
        return format;
    });
}

QColor TextActions::askColor(const QColor& initial) const {
    QColorDialog dialog(initial, m_context.window);
    dialog.setObjectName(QStringLiteral("ColorDialog"));
    // A cancelled dialog returns a default QColor, which is invalid; the callers treat that as no
    // change.
    if (m_context.prompter.runDialog(dialog) != QDialog::Accepted)
        return {};
    return dialog.currentColor();
}

void TextActions::chooseTextColor() {
    const QBrush brush = m_editor.currentCharFormat().foreground();
    // With no foreground brush set, the dialog starts from the palette's text colour. The
    // background dialog likewise starts from the palette's base colour.
    const QColor color =
        askColor(brush.style() != Qt::NoBrush ? brush.color() : m_editor.palette().text().color());
    if (color.isValid())
        applyTextColor(color);
}

void TextActions::chooseTextBackColor() {
    const QBrush brush = m_editor.currentCharFormat().background();
    const QColor color =
        askColor(brush.style() != Qt::NoBrush ? brush.color() : m_editor.palette().base().color());
    if (color.isValid())
        applyTextBackColor(color);
}

void TextActions::applyTextColor(const QColor& color) {
    QTextCharFormat format;
    format.setForeground(color);
    EditorFormatter(m_editor).mergeCharFormat(format);
}

void TextActions::applyTextBackColor(const QColor& color) {
    QTextCharFormat format;
    format.setBackground(color.isValid() ? QBrush(color) : QBrush(Qt::NoBrush));
    EditorFormatter(m_editor).mergeCharFormat(format);
}

void TextActions::changeCase() {
    const QTextCursor range = CharRuns::SelectionOrWord(m_editor);
    const QList<CharRuns::Run> runs = CharRuns::Of(range);
    if (runs.isEmpty())
        return;
    QString text;
    for (const CharRuns::Run& run : runs) text += run.text;
    // One kind is chosen from the joined text, so every run changes the same way.
    const TextCase::Kind kind = TextCase::Following(text);
    // Each run keeps its format; a run continuing the previous one continues its word.
    QStringList changed;
    for (qsizetype i = 0; i < runs.size(); ++i) {
        // For example, runs "he" spanning 0 to 2 and "llo" spanning 2 to 5 touch, so "llo" is
        // changed as the rest of a word after 'e'. A run that starts later gets a null QChar.
        const bool continues = i > 0 && runs[i - 1].end == runs[i].start;
        changed.append(
            TextCase::Changed(runs[i].text, kind, continues ? runs[i - 1].text.back() : QChar()));
    }
    const bool selected = m_editor.textCursor().hasSelection();
    const int caret = m_editor.textCursor().position();
    // Plain positions: a cursor would move with the replaced text.
    const int start = range.selectionStart();
    const int end = range.selectionEnd();
    EditorFormatter(m_editor).edit([&](QTextCursor& cursor) {
        int added = 0;
        // From the end, so the positions of the runs before stay valid.
        for (qsizetype i = runs.size() - 1; i >= 0; --i) {
            // Runs whose case is already right are skipped, so only differing text is rewritten.
            if (changed[i] == runs[i].text)
                continue;
            cursor.setPosition(runs[i].start);
            cursor.setPosition(runs[i].end, QTextCursor::KeepAnchor);
            // Inserting with the run's own format keeps each run's formatting.
            cursor.insertText(changed[i], runs[i].format);
            // Sums the length changes, since a case change can alter a run's length and shift the
            // range end.
            added += int(changed[i].size() - runs[i].text.size());
        }
        // A selection is restored over the changed range, widened by added. Without a selection
        // the caret returns, capped at the new range end. For example, caret 10, end 12 and added
        // -3 put the caret at 9.
        if (selected) {
            cursor.setPosition(start);
            cursor.setPosition(end + added, QTextCursor::KeepAnchor);
        } else {
            cursor.setPosition(std::min(caret, end + added));
        }
    });
}
