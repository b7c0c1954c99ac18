#pragma once

#include <QObject>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextLayout>
#include <QTimer>

class QTextEdit;
class QWidget;
class SpellChecker;

// Underlines unknown words in the editor with a red wavy line. The marks are formats of the
// paragraphs' layouts only: the document, its undo history and its modified state never see
// them. Typing is checked at once in the edited paragraph; everything else in short idle steps
// over the paragraphs in view (and a few around them) after scrolling, resizing, loading or a
// change of dictionary. A paragraph is checked again only when its text changes or the
// dictionary does, and of a very long one only the text around the edit or the view, so a key
// press costs no pass over the document.
class SpellHighlighter final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SpellHighlighter)
public:
    // At most this many characters are checked in one idle step.
    static constexpr int kCharactersPerStep = 4000;
    // Paragraphs checked before and after the ones in view.
    static constexpr int kMarginBlocks = 8;
    // An edit over more paragraphs than this makes every paragraph due, at no cost per one.
    static constexpr int kMaxDueBlocks = 64;
    // An edit at the caret over at most this many paragraphs is checked at once.
    static constexpr int kMaxEditedBlocks = 4;
    // A longer paragraph is checked only around the edit or the view, this far to each side.
    static constexpr int kMaxWholeBlock = 10000;
    static constexpr int kWindowCharacters = 2000;

    // Becomes a child of the editor; the checker is the highlighter's own.
    SpellHighlighter(QTextEdit& editor, SpellChecker* checker);

    // The editor's highlighter, if it has one.
    static SpellHighlighter* Of(const QTextEdit& editor);

    SpellChecker& checker() const { return *m_checker; }
    // The named dictionary (empty: the system locale's), as SpellChecker::setDictionary.
    void setDictionary(const QString& name);
    // Off removes every mark.
    void setEnabled(bool enabled);
    bool isEnabled() const { return m_enabled; }

    // The marked word at a document position (its end counts too), checking the paragraph
    // first when it is due; a cursor without selection when the word there is not marked.
    QTextCursor misspeltWordAt(int position);
    void ignoreAll(const QString& word);
    // False when the personal word list cannot be written.
    bool addToDictionary(const QString& word);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void schedule();
    void checkStep();
    void checkEdit(int position, int removed, int added);
    // Checks the words of [from, to) of the paragraph (widened to whole words) and puts their
    // marks in place of the old ones there. heldEnd: a word ending there is the word being typed
    // and stays unmarked until the caret leaves it. Inside an edit the paragraph's layout is
    // about to be redone anyway; otherwise it is told to redraw when the marks change.
    void checkRange(const QTextBlock& block, int from, int to, int heldEnd, bool insideEdit);
    void checkAround(const QTextBlock& block, int inBlock);
    int typedWordEnd(const QTextBlock& block) const;
    void replaceMarks(const QTextBlock& block, int from, int to,
                      const QList<QTextLayout::FormatRange>& marks, bool insideEdit);
    void shiftMarks(const QTextBlock& block, int at, int removed, int added);
    void onContentsChange(int position, int removed, int added);
    void onCaretMoved();
    void restartAll();
    bool isFresh(const QTextBlock& block) const;
    static bool IsLong(const QTextBlock& block) { return block.length() > kMaxWholeBlock; }

    QTextEdit& m_editor;
    // Compared with, never called: events still come while the editor is being destroyed.
    QWidget* m_viewport;
    SpellChecker* m_checker;
    QTimer m_step;
    bool m_enabled = true;
    bool m_applying = false;  // our own layout changes are no edits
    // A paragraph's user state holds the generation it was checked in; a new dictionary or
    // word list starts a new generation, so every paragraph becomes due at once.
    int m_generation = 0;
    int m_blockCount = 0;
    int m_lastEditEnd = -1;  // where the last edit ended
    QTextBlock m_heldBlock;  // holds the word being typed unmarked
    // The stretch of a long paragraph checked last.
    struct Window {
        QTextBlock block;
        int from = 0;
        int to = 0;
    } m_window;
};
