/*
 * Implements the bullet, numbering and list-dialog commands on top of the ParagraphLists helpers.
 * Both toggles go through toggle, which uses the caret paragraph's list to decide whether to take
 * the selected paragraphs out of lists or put them into a list of the requested kind. editList
 * applies the dialog's choice by removing lists, restarting the numbering or continuing the
 * caret's list. Each change runs as one EditorFormatter edit, and updateStates runs afterwards so
 * the two checkable actions follow the new list.
 */
#include "editor/actions/ListActions.h"

#include <QAction>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextList>

#include "config/ui/Prompter.h"
#include "documents/ParagraphProperties.h"
#include "editor/EditorFormatter.h"
#include "editor/RichTextEditor.h"
#include "editor/actions/ParagraphLists.h"
#include "editor/dialogs/ListDialog.h"

using ParagraphLists::Kind;

ListActions::ListActions(const EditorActionContext& context, QObject* parent)
    : EditorActionGroup(context, parent) {
    add(Action::Bullets, tr("&Bullets"), {}, &ListActions::toggleBullets)->setCheckable(true);
    add(Action::Numbering, tr("&Numbering"), {}, &ListActions::toggleNumbering)->setCheckable(true);
    add(Action::ListDialog, tr("&Bullets and Numbering..."), {}, &ListActions::editList);
}

void ListActions::updateStates() {
    // Only the caret's paragraph decides which toggle is checked, even when the selection spans
    // paragraphs in other lists.
    const Kind kind = ParagraphLists::KindOf(m_editor.textCursor().block().textList());
    action(Action::Bullets)->setChecked(kind == Kind::Bulleted);
    action(Action::Numbering)->setChecked(kind == Kind::Numbered);
    enableForEditing({Action::Bullets, Action::Numbering, Action::ListDialog});
}

void ListActions::toggleBullets() {
    toggle(QTextListFormat::ListDisc);
}

void ListActions::toggleNumbering() {
    toggle(QTextListFormat::ListDecimal);
}

void ListActions::toggle(int style) {
    const Kind kind = ParagraphLists::KindOf(style);
    // present is read before the edit starts, so the decision rests on the caret's paragraph as it
    // was.
    const QTextList* present = m_editor.textCursor().block().textList();
    EditorFormatter(m_editor).edit([&](QTextCursor& cursor) {
        const QList<QTextBlock> blocks = ParagraphLists::SelectedBlocks(cursor);
        if (ParagraphLists::KindOf(present) == kind) {
            ParagraphLists::TakeOutOfList(blocks);
            return;
        }
        // A list of the other kind turns into this kind at the same level.
        QTextListFormat format;
        if (present) {
            format = present->format();
            // The old list's start value is dropped; the rest of its format, including its indent,
            // carries over.
            format.clearProperty(ParagraphProperties::ListStart);
        }
        // The style is picked for the new kind at the kept indent; with no list present, the
        // default indent of a fresh format is used.
        format.setStyle(ParagraphLists::StyleForLevel(kind, format.indent()));
        ParagraphLists::PutInList(blocks, format, false);
    });
    updateStates();
}

void ListActions::editList() {
    const QTextList* present = m_editor.textCursor().block().textList();
    // A caret outside any list opens the dialog with a default list format.
    ListDialog dialog(present ? present->format() : QTextListFormat(), m_context.window);
    if (m_context.prompter.runDialog(dialog) != QDialog::Accepted)
        return;
    if (dialog.removesList()) {
        EditorFormatter(m_editor).edit([](QTextCursor& cursor) {
            ParagraphLists::TakeOutOfList(ParagraphLists::SelectedBlocks(cursor));
        });
    } else {
        applyList(dialog.listFormat(), dialog.restartsNumbering());
    }
    updateStates();
}

void ListActions::applyList(const QTextListFormat& format, bool restart) {
    EditorFormatter(m_editor).edit([&](QTextCursor& cursor) {
        const QList<QTextBlock> blocks = ParagraphLists::SelectedBlocks(cursor);
        if (restart) {
            ParagraphLists::RestartList(blocks, format);
            return;
        }
        // Continuing: the caret's list takes the format and the other paragraphs join it.
        QTextList* list = cursor.block().textList();
        // There is no list at the caret to continue, so the paragraphs are put into a list with
        // the dialog's format.
        if (!list) {
            ParagraphLists::PutInList(blocks, format, true);
            return;
        }
        // The dialog's format is combined with the list's current one through WithStartOf;
        // paragraphs already in this list are not added again.
        list->setFormat(ParagraphLists::WithStartOf(format, list->format()));
        for (const QTextBlock& block : blocks)
            if (block.textList() != list)
                list->add(block);
    });
}
