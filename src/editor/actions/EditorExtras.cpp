/*
 * Binds the extra commands to the registry's actions and keeps the style list showing the style at
 * the caret. Each command runs a modal dialog through the prompter, owned by the main window.
 * Editing text styles rebuilds the style list afterwards. The bookmark dialog's result sets or
 * deletes the bookmark at the caret, and Go To Bookmark turns every bookmark into one list line.
 * The word count lays the document out on a printer device to count its pages.
 */
#include "editor/actions/EditorExtras.h"

#include <QAction>
#include <QComboBox>
#include <QDate>
#include <QLocale>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>

#include "actions/ActionRegistry.h"
#include "config/Translation.h"
#include "config/ui/Prompter.h"
#include "editor/DocumentBookmarks.h"
#include "editor/DocumentPrinter.h"
#include "editor/DocumentTextStyles.h"
#include "editor/EditorFormatter.h"
#include "editor/PageSetup.h"
#include "editor/bookmarks/BookmarkDialog.h"
#include "editor/bookmarks/BookmarkListDialog.h"
#include "editor/counts/DocumentCounts.h"
#include "editor/counts/WordCountDialog.h"
#include "editor/styles/StyleList.h"
#include "editor/styles/TextStyleDialog.h"

namespace {

// Reads the translation for a key given as a C string.
QString text(const char* key) {
    return ReadTranslation(QLatin1String(key));
}

}  // namespace

EditorExtras::EditorExtras(const Parts& parts, QObject* parent)
    : QObject(parent),
      m_parts(parts),
      m_styleList(new StyleList(parts.styleBox, parts.editor, parts.configIni, this)) {
    m_parts.actions.bind(Action::TextStyles, this, &EditorExtras::editTextStyles);
    m_parts.actions.bind(Action::InsertDate, this, &EditorExtras::insertDate);
    m_parts.actions.bind(Action::Bookmark, this, &EditorExtras::editBookmark);
    m_parts.actions.bind(Action::GoToBookmark, this, &EditorExtras::goToBookmark);
    m_parts.actions.bind(Action::WordCount, this, &EditorExtras::countWords);
    // Refreshes the style box from the style at the caret on each format change or caret move.
    const auto follow = [this] {
        m_styleList->showStyleAt(DocumentTextStyles::AtCaret(m_parts.editor));
    };
    connect(&m_parts.editor, &QTextEdit::currentCharFormatChanged, this, follow);
    connect(&m_parts.editor, &QTextEdit::cursorPositionChanged, this, follow);
    m_parts.styleBox.setEnabled(true);
}

void EditorExtras::editTextStyles() {
    TextStyleDialog dialog(m_parts.window, m_parts.prompter, m_parts.configIni);
    m_parts.prompter.runDialog(dialog);
    m_styleList->rebuild();
}

void EditorExtras::insertDate() {
    if (m_parts.editor.isReadOnly())
        return;
    // The date uses the system locale's short format and is inserted as one edit through
    // EditorFormatter.
    const QString today = QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat);
    EditorFormatter(m_parts.editor).edit([&](QTextCursor& cursor) { cursor.insertText(today); });
}

void EditorExtras::editBookmark() {
    QTextEdit& editor = m_parts.editor;
    const std::optional<DocumentBookmarks::Bookmark> current = DocumentBookmarks::AtCaret(editor);
    // A bookmark marks a character: an empty paragraph has none to mark.
    if (!current && editor.textCursor().block().length() <= 1) {
        m_parts.prompter.message(m_parts.window, text("frmCP.caption"),
                                 text("BookmarkEmptyParagraph"), Prompter::Icon::Information);
        return;
    }
    BookmarkDialog dialog(m_parts.window);
    if (current)
        dialog.showBookmark(current->number, current->name, current->tag);
    else
        dialog.showNoBookmark();
    // Accepted stores the name and tag at the caret, kDeleted removes the bookmark, and any other
    // result leaves it as it was.
    const int result = m_parts.prompter.runDialog(dialog);
    if (result == QDialog::Accepted)
        DocumentBookmarks::SetAtCaret(editor, dialog.name(), dialog.tag());
    else if (result == BookmarkDialog::kDeleted)
        DocumentBookmarks::RemoveAtCaret(editor);
}

QString EditorExtras::BookmarkLine(const QString& name, const QString& tag,
                                   const QString& paragraph) {
    QString start = paragraph;
    start.remove(QChar::ObjectReplacementCharacter);  // pictures and lines are no text
    start = start.simplified();
    // Text longer than the limit is cut to 40 characters, trimmed, and given an ellipsis. For
    // example, 50 characters show as the first 40 plus the ellipsis, while exactly 40 characters
    // show whole.
    if (start.size() > kParagraphStartLength)
        start = start.left(kParagraphStartLength).trimmed() + QChar(0x2026);
    return text("frmCP.Label1.Caption") + QStringLiteral(":\"") + name + QStringLiteral("\" ") +
           text("frmCP.Label2.Caption") + QStringLiteral(":\"") + tag + QStringLiteral("\"  ") +
           start;
}

void EditorExtras::goToBookmark() {
    QTextEdit& editor = m_parts.editor;
    const QList<DocumentBookmarks::Bookmark> bookmarks = DocumentBookmarks::All(*editor.document());
    QStringList lines;
    for (const DocumentBookmarks::Bookmark& bookmark : bookmarks)
        lines.append(BookmarkLine(bookmark.name, bookmark.tag,
                                  editor.document()->findBlock(bookmark.position).text()));
    BookmarkListDialog dialog(m_parts.window, lines);
    if (m_parts.prompter.runDialog(dialog) != QDialog::Accepted)
        return;
    const int chosen = dialog.chosen();
    // Only an index inside the bookmark list scrolls the editor; any other choice does nothing.
    if (chosen >= 0 && chosen < bookmarks.size())
        DocumentBookmarks::ScrollTo(editor, bookmarks[chosen]);
}

int EditorExtras::PageCount(const QTextDocument& doc) {
    PageSetup setup;
    const QPrinterInfo printer = QPrinterInfo::defaultPrinter();
    // A4 is used when there is no default printer or its page size is invalid. The page count is
    // whatever DocumentPrinter's layout returns on a high-resolution printer device.
    setup.paper = printer.isNull() || !printer.defaultPageSize().isValid()
                      ? QPageSize(QPageSize::A4)
                      : printer.defaultPageSize();
    QPrinter device(QPrinter::HighResolution);
    DocumentPrinter pages(doc, setup);
    return pages.layOut(device);
}

void EditorExtras::countWords() {
    const QTextDocument& doc = *m_parts.editor.document();
    WordCountDialog box(m_parts.window, PageCount(doc), DocumentCounts::Of(doc));
    m_parts.prompter.runDialog(box);
}
