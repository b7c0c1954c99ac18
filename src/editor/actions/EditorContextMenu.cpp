/*
 * Builds and shows the editor's right-click menu from the registry's shared actions, and owns the
 * spell highlighting behind its spelling entries. The constructor reads the settings once to
 * switch spell checking on or off and to pick the dictionary, then takes over the editor's context
 * menu. A right click places the caret, builds a fresh menu with menuAt and pops it up. A chosen
 * suggestion goes through replaceWord.
 */
#include "editor/actions/EditorContextMenu.h"

#include <QMenu>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include "actions/ActionRegistry.h"
#include "config/Settings.h"
#include "config/Translation.h"
#include "config/ui/Prompter.h"
#include "editor/RichTextEditor.h"
#include "editor/SpellChecker.h"
#include "editor/SpellHighlighter.h"

namespace {

QString PersonalWordFile(const AppPaths& paths) {
    // The file name is appended directly, so the folder string must supply any separator.
    return paths.programFolder() + QStringLiteral("words.dic");
}

}  // namespace

EditorContextMenu::EditorContextMenu(const EditorActionContext& context, QObject* parent)
    : QObject(parent), m_context(context) {
    const Settings settings = Settings::Read(context.paths);
    m_spelling = new SpellHighlighter(
        context.editor,
        new SpellChecker(SpellChecker::DefaultDictionaryFolder(), PersonalWordFile(context.paths)));
    m_spelling->setEnabled(settings.spellCheck);
    m_spelling->setDictionary(settings.spellLanguage);
    context.editor.setContextMenuPolicy(Qt::CustomContextMenu);
    connect(&context.editor, &QWidget::customContextMenuRequested, this, &EditorContextMenu::popup);
}

void EditorContextMenu::popup(const QPoint& viewportPoint) {
    QMenu* menu = menuAt(viewportPoint);
    // Because menuAt hands the menu to its caller, WA_DeleteOnClose frees it once closed.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(m_context.editor.viewport()->mapToGlobal(viewportPoint));
}

QMenu* EditorContextMenu::menuAt(const QPoint& viewportPoint) {
    placeCaret(viewportPoint);
    auto* menu = new QMenu(&m_context.editor);
    menu->setObjectName(QStringLiteral("RVAPopupMenu1"));
    const QTextCursor caret = m_context.editor.textCursor();
    // Spelling entries appear only for a plain caret in a writable editor that sits on a word the
    // highlighter marks as misspelt.
    if (!caret.hasSelection() && !m_context.editor.isReadOnly()) {
        const QTextCursor word = m_spelling->misspeltWordAt(caret.position());
        if (word.hasSelection())
            addSpellingEntries(*menu, word);
    }
    const auto add = [this, menu](Action id) { menu->addAction(m_context.registry.get(id)); };
    add(Action::Cut);
    add(Action::Copy);
    add(Action::Paste);
    menu->addSeparator();
    add(Action::FontDialog);
    add(Action::ParagraphDialog);
    add(Action::ListDialog);
    add(Action::InsertHyperlink);
    // The Table submenu is added only when the caret is inside a table.
    if (caret.currentTable())
        addTableMenu(*menu);
    menu->addSeparator();
    add(Action::ItemProperties);
    return menu;
}

void EditorContextMenu::placeCaret(const QPoint& viewportPoint) {
    RichTextEditor& editor = m_context.editor;
    const int position = editor.cursorForPosition(viewportPoint).position();
    const QTextCursor caret = editor.textCursor();
    // A click inside the selection, both ends included, keeps it so the clipboard commands act on
    // it. For example, with 10 to 15 selected, a click at 15 keeps the selection, while a click at
    // 16 moves the caret there.
    if (caret.hasSelection() && caret.selectionStart() <= position &&
        position <= caret.selectionEnd())
        return;
    QTextCursor moved = caret;
    moved.setPosition(position);
    editor.setTextCursor(moved);
}

void EditorContextMenu::addSpellingEntries(QMenu& menu, const QTextCursor& word) {
    const QString text = word.selectedText();
    const int start = word.selectionStart();
    const int end = word.selectionEnd();
    // Each lambda holds its own copy of the span and the text, so a suggestion replaces exactly
    // the word that was under the caret when the menu was built.
    for (const QString& suggestion : m_spelling->checker().suggestions(text)) {
        QAction* choice = menu.addAction(
            QString(suggestion).replace(QLatin1Char('&'), QLatin1String("&&")));  // no accelerator
        connect(choice, &QAction::triggered, this,
                [this, start, end, suggestion] { replaceWord(start, end, suggestion); });
    }
    connect(menu.addAction(ReadTranslation(QStringLiteral("IgnoreAll"))), &QAction::triggered, this,
            [this, text] { m_spelling->ignoreAll(text); });
    connect(menu.addAction(ReadTranslation(QStringLiteral("AddToDictionary"))), &QAction::triggered,
            this, [this, text] {
                // A failed save of the personal word list shows an error naming that file.
                if (!m_spelling->addToDictionary(text))
                    m_context.prompter.message(
                        m_context.window, ReadTranslation(QStringLiteral("err_Title")),
                        FormatTranslation(ReadTranslation(QStringLiteral("SaveFail")),
                                          {m_spelling->checker().personalWordFile()}),
                        Prompter::Icon::Error);
            });
    menu.addSeparator();
}

void EditorContextMenu::addTableMenu(QMenu& menu) {
    QMenu* table = menu.addMenu(ReadTranslation(QStringLiteral("T2.caption")));
    table->setObjectName(QStringLiteral("RVAPopupTable"));
    const auto add = [this, table](std::initializer_list<Action> ids) {
        for (Action id : ids) table->addAction(m_context.registry.get(id));
    };
    add({Action::TableInsertRowsAbove, Action::TableInsertRowsBelow, Action::TableInsertColumnLeft,
         Action::TableInsertColumnRight});
    table->addSeparator();
    add({Action::TableDeleteRows, Action::TableDeleteColumns, Action::TableDeleteTable});
    table->addSeparator();
    add({Action::TableMergeCells, Action::TableSplitCells});
    table->addSeparator();
    add({Action::TableProperties});
}

// One undo step; the new word takes the format of the old word's first letter.
void EditorContextMenu::replaceWord(int start, int end, const QString& replacement) {
    QTextCursor cursor(m_context.editor.document());
    // A cursor's charFormat belongs to the character before it, so start + 1 gives the format of
    // the word's first letter.
    cursor.setPosition(start + 1);
    const QTextCharFormat format = cursor.charFormat();
    cursor.setPosition(start);
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    cursor.beginEditBlock();
    cursor.insertText(replacement, format);
    cursor.endEditBlock();
    // The insert replaces the selected old word and leaves the caret just after the new one.
    m_context.editor.setTextCursor(cursor);
}
