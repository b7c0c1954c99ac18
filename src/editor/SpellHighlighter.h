#pragma once

#include <QObject>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextLayout>
#include <QTimer>

class QTextEdit;
class SpellChecker;

// Underlines unknown words in the editor with a red wavy line. The marks are formats of the
// paragraphs' layouts only: the document, its undo history and its modified state never see
// them. Checking runs in short idle steps over the paragraphs in view (and a few around them),
// after typing, scrolling, resizing or loading; a paragraph is checked again only when its
// text changes or the dictionary does, so a key press costs no pass over the document.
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

    // Becomes a child of the editor; the checker is the highlighter's own.
    SpellHighlighter(QTextEdit& editor, SpellChecker* checker);

    // The editor's highlighter, if it has one.
    static SpellHighlighter* Of(const QTextEdit& editor);

    SpellChecker& checker() const { return *m_checker; }
    // The dictionary of the language pack now shown.
    void setLanguage(const QString& packName);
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
    // heldEnd: a word ending at this place in the paragraph is the word being typed: it is
    // not marked before the caret leaves it.
    void checkBlock(const QTextBlock& block, int heldEnd = -1);
    int typedWordEnd(const QTextBlock& block) const;
    void onCaretMoved();
    void applyMarks(const QTextBlock& block, const QList<QTextLayout::FormatRange>& marks);
    void onContentsChange(int position, int removed, int added);
    void shiftMarks(const QTextBlock& block, int at, int removed, int added);
    void restartAll();
    bool isFresh(const QTextBlock& block) const;

    QTextEdit& m_editor;
    SpellChecker* m_checker;
    QTimer m_step;
    bool m_enabled = true;
    bool m_applying = false;  // our own layout changes are no edits
    // A paragraph's user state holds the generation it was checked in; a new dictionary or
    // word list starts a new generation, so every paragraph becomes due at once.
    int m_generation = 0;
    int m_lastEditEnd = -1;  // where the last edit within one paragraph ended
    QTextBlock m_heldBlock;  // holds the word being typed unmarked
};
