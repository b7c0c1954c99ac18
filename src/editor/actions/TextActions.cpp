#include "editor/actions/TextActions.h"

#include <QAction>
#include <QTextCursor>

#include "editor/EditorFormatter.h"
#include "editor/RichTextEditor.h"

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

void TextActions::stepFontSize(int, bool) {
    // Filled in with the character-format commands.
}

void TextActions::chooseFont() {}

void TextActions::chooseTextColor() {}

void TextActions::chooseTextBackColor() {}

void TextActions::changeCase() {}
