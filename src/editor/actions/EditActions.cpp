/*
 * Carries out the edit commands on the shared editor: undo and redo, the clipboard, paste in a
 * chosen format, select all, and find and replace through modal dialogs. The constructor follows
 * the clipboard so that m_clipboardUsable, read by updateStates, says whether the editor can take
 * the offered data. Find, Find Next and Replace share m_lastSearch, and searching and replacing go
 * through a TextFinder over the editor's document.
 */
#include "editor/actions/EditActions.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include "config/Translation.h"
#include "config/ui/Prompter.h"
#include "editor/RichTextEditor.h"
#include "editor/dialogs/FindDialog.h"
#include "editor/dialogs/PasteSpecialDialog.h"
#include "editor/dialogs/ReplaceDialog.h"

EditActions::EditActions(const EditorActionContext& context, QObject* parent)
    : EditorActionGroup(context, parent) {
    add(Action::Undo, tr("&Undo"), QKeySequence(Qt::CTRL | Qt::Key_Z), &EditActions::undo);
    add(Action::Redo, tr("&Redo"), QKeySequence(Qt::CTRL | Qt::Key_Y), &EditActions::redo);
    add(Action::Cut, tr("Cu&t"), QKeySequence::Cut, &EditActions::cut);
    add(Action::Copy, tr("&Copy"), QKeySequence::Copy, &EditActions::copy);
    add(Action::Paste, tr("&Paste"), QKeySequence::Paste, &EditActions::paste);
    add(Action::PasteSpecial, tr("Paste As Te&xt"), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_V),
        &EditActions::pasteSpecial);
    add(Action::SelectAll, tr("Select &All"), QKeySequence::SelectAll, &EditActions::selectAll);
    add(Action::Find, tr("&Find..."), QKeySequence(Qt::CTRL | Qt::Key_F), &EditActions::find);
    add(Action::FindNext, tr("Find &Next"), QKeySequence(Qt::Key_F3), &EditActions::findNext);
    add(Action::Replace, tr("R&eplace..."), QKeySequence(Qt::CTRL | Qt::Key_H),
        &EditActions::replace);
    // dataChanged only reports later changes, so the closing clipboardChanged call sets
    // m_clipboardUsable from what the clipboard already holds.
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this,
            &EditActions::clipboardChanged);
    connect(&m_editor, &RichTextEditor::pasteRefused, this, &EditActions::refusePaste);
    clipboardChanged();
}

// Null mime data counts as unusable, and the new flag reaches the Paste actions at once through
// updateStates.
void EditActions::clipboardChanged() {
    const QMimeData* offered = QGuiApplication::clipboard()->mimeData();
    m_clipboardUsable = offered && m_editor.canPasteFrom(*offered);
    updateStates();
}

// enableForEditing disables the editing commands on a read-only editor whatever their condition.
// Copy needs only a selection, and Select All, Find and Find Next stay enabled even when
// read-only.
void EditActions::updateStates() {
    const QTextDocument& doc = *m_editor.document();
    const bool selected = m_editor.textCursor().hasSelection();
    enableForEditing({Action::Undo}, doc.isUndoAvailable());
    enableForEditing({Action::Redo}, doc.isRedoAvailable());
    enableForEditing({Action::Cut}, selected);
    enableForEditing({Action::Paste, Action::PasteSpecial}, m_clipboardUsable);
    enableForEditing({Action::Replace});
    action(Action::Copy)->setEnabled(selected);
    for (Action id : {Action::SelectAll, Action::Find, Action::FindNext})
        action(id)->setEnabled(true);
}

void EditActions::undo() {
    if (!m_editor.isReadOnly())
        m_editor.undo();
}

void EditActions::redo() {
    if (!m_editor.isReadOnly())
        m_editor.redo();
}

void EditActions::cut() {
    m_editor.cut();
}

void EditActions::copy() {
    m_editor.copy();
}

void EditActions::paste() {
    m_editor.paste();
}

// Nothing happens without clipboard data, on a read-only editor, or when no offered format is left
// once Urls is removed.
void EditActions::pasteSpecial() {
    const QMimeData* offered = QGuiApplication::clipboard()->mimeData();
    if (!offered || m_editor.isReadOnly())
        return;
    QList<PasteFormat> formats = PasteFormats::Offered(*offered, m_editor.hasRtfReader());
    formats.removeAll(PasteFormat::Urls);
    if (formats.isEmpty())
        return;
    PasteSpecialDialog dialog(m_context.window, formats);
    if (m_context.prompter.runDialog(dialog) != QDialog::Accepted)
        return;
    // The dialog's modal loop may have let the clipboard change.
    offered = QGuiApplication::clipboard()->mimeData();
    // The paste uses whatever the clipboard holds after the dialog closes, in the chosen format.
    if (offered)
        m_editor.pasteAs(*offered, dialog.chosenFormat());
}

void EditActions::refusePaste() {
    m_context.prompter.message(m_context.window, ReadTranslation(QStringLiteral("err_Title")),
                               ReadTranslation(QStringLiteral("PasteFailed")),
                               Prompter::Icon::Warning);
}

void EditActions::selectAll() {
    m_editor.selectAll();
}

// The last query is kept, or a default one is used. Its text becomes the selection only when the
// selection is non-empty and has no paragraph break or embedded object. For example, selecting
// "cat" inside one line searches for "cat" with the last query's direction.
SearchQuery EditActions::startingSearch() const {
    SearchQuery search = m_lastSearch.value_or(SearchQuery{});
    // A selection within one paragraph is what the user most likely looks for.
    const QString selected = m_editor.textCursor().selectedText();
    if (!selected.isEmpty() && !selected.contains(QChar::ParagraphSeparator) &&
        !selected.contains(QChar::ObjectReplacementCharacter))
        search.text = selected;
    return search;
}

void EditActions::find() {
    FindDialog dialog(m_context.window, startingSearch());
    // Each request stores the dialog's current query before searching, so m_lastSearch stays
    // current while the dialog is open. The dialog owns any box that appears.
    connect(&dialog, &FindDialog::findNextRequested, this, [this, &dialog] {
        m_lastSearch = dialog.query();
        searchNext(*m_lastSearch, &dialog);
    });
    m_context.prompter.runDialog(dialog);
    // A dialog closed with empty text leaves the previous search for Find Next.
    if (!dialog.query().text.isEmpty())
        m_lastSearch = dialog.query();
}

void EditActions::findNext() {
    // Without a usable last search, Find Next opens the Find dialog instead.
    if (!m_lastSearch || m_lastSearch->text.isEmpty())
        return find();
    searchNext(*m_lastSearch, m_context.window);
}

void EditActions::replace() {
    if (m_editor.isReadOnly())
        return;
    ReplaceDialog dialog(m_context.window, startingSearch());
    connect(&dialog, &FindDialog::findNextRequested, this, [this, &dialog] {
        m_lastSearch = dialog.query();
        searchNext(*m_lastSearch, &dialog);
    });
    connect(&dialog, &ReplaceDialog::replaceRequested, this, [this, &dialog] {
        m_lastSearch = dialog.query();
        replaceNext(*m_lastSearch, &dialog);
    });
    connect(&dialog, &ReplaceDialog::replaceAllRequested, this, [this, &dialog] {
        m_lastSearch = dialog.query();
        replaceAll(*m_lastSearch, &dialog);
    });
    m_context.prompter.runDialog(dialog);
    if (!dialog.query().text.isEmpty())
        m_lastSearch = dialog.query();
}

void EditActions::searchNext(const SearchQuery& query, QWidget* owner) {
    const TextFinder finder(*m_editor.document());
    // The finder calls this question when it reaches an end of the document: going backward it
    // asks to continue from the end, going forward from the start.
    const auto askToContinue = [&](bool backward) {
        return m_context.prompter.ask(
            owner, ReadTranslation(QStringLiteral("Hint")),
            ReadTranslation(backward ? QStringLiteral("ContinueFromEnd")
                                     : QStringLiteral("ContinueFromStart")),
            Prompter::Icon::Question);
    };
    const TextFinder::Result result = finder.findNext(query, m_editor.textCursor(), askToContinue);
    // Any outcome other than Found or NotFound shows nothing.
    if (result.outcome == TextFinder::Outcome::Found)
        m_editor.setTextCursor(result.match);
    else if (result.outcome == TextFinder::Outcome::NotFound)
        tell(owner, ReadTranslation(QStringLiteral("NotFound")));
}

void EditActions::replaceNext(const SearchQuery& query, QWidget* owner) {
    if (m_editor.isReadOnly())
        return;
    QTextCursor selection = m_editor.textCursor();
    // After a replacement, the cursor collapses to the side of the new text in the search
    // direction. searchNext then runs whether or not anything was replaced.
    if (TextFinder(*m_editor.document()).replaceSelection(query, selection)) {
        // Goes on after the inserted text.
        selection.setPosition(query.backward ? selection.selectionStart()
                                             : selection.selectionEnd());
        m_editor.setTextCursor(selection);
    }
    searchNext(query, owner);
}

void EditActions::replaceAll(const SearchQuery& query, QWidget* owner) {
    if (m_editor.isReadOnly())
        return;
    const int count = TextFinder(*m_editor.document()).replaceAll(query);
    // For example, a count of 7 fills "7" into the NReplaced text.
    if (count == 0)
        tell(owner, ReadTranslation(QStringLiteral("NotFound")));
    else if (count == 1)
        tell(owner, ReadTranslation(QStringLiteral("1Replaced")));
    else
        tell(owner, FormatTranslation(ReadTranslation(QStringLiteral("NReplaced")),
                                      {QString::number(count)}));
}

void EditActions::tell(QWidget* owner, const QString& text) {
    m_context.prompter.message(owner, ReadTranslation(QStringLiteral("Hint")), text,
                               Prompter::Icon::Information);
}
