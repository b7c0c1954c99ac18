#pragma once

#include <QObject>
#include <QString>

class ActionRegistry;
class Prompter;
class QComboBox;
class QTextDocument;
class QTextEdit;
class QWidget;
class StyleList;

// The editor's extra commands: the text styles dialog and the style list it feeds, today's
// date, the bookmark at the caret, the list of bookmarks and the word count. Wires itself to
// the registry's actions and to the editor's caret.
class EditorExtras final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(EditorExtras)
public:
    struct Parts {
        ActionRegistry& actions;
        QTextEdit& editor;
        QComboBox& styleBox;
        Prompter& prompter;
        QWidget* window;  // owns the boxes and dialogs
        QString configIni;
    };

    // The style list stays empty until styleList().rebuild(), once the texts are there.
    EditorExtras(const Parts& parts, QObject* parent);

    void editTextStyles();
    void insertDate();
    void editBookmark();
    void goToBookmark();
    void countWords();

    StyleList& styleList() const { return *m_styleList; }

    // The bookmark list shows this much of the start of each bookmark's paragraph.
    static constexpr int kParagraphStartLength = 40;

    // One line of the bookmark list: the name, the tag and the start of the paragraph the
    // bookmark is in; the label texts are taken as they stand.
    static QString BookmarkLine(const QString& name, const QString& tag, const QString& paragraph);
    // The document's pages on the default printer's paper (A4 without a printer), 20 mm
    // margins on every side.
    static int PageCount(const QTextDocument& doc);

private:
    Parts m_parts;
    StyleList* m_styleList;
};
