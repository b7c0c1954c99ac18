/*
 * Underlines misspelt words in a QTextEdit by adding marked format ranges to the paragraphs'
 * layouts, leaving the document's own formats alone. A zero-interval single-shot timer runs
 * checkStep, which checks paragraphs in and around the view up to a character budget per step.
 * Each paragraph's userState holds the generation it was last checked in, so raising m_generation
 * through restartAll makes every paragraph due again and kDue makes one due. Edits arrive through
 * onContentsChange: checkEdit checks paragraphs at the caret at once, moves marks within a single
 * edited paragraph and leaves other paragraphs due, and the word being typed is held unmarked
 * until the caret leaves it. Long paragraphs are checked only in a window around the view,
 * remembered in m_window, and m_applying makes onContentsChange ignore changes caused by this
 * class's own layout updates.
 */
#include "editor/SpellHighlighter.h"

#include <algorithm>

#include <QEvent>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>

#include "editor/SpellChecker.h"

namespace {

// Tells our marks from layout formats others may set.
constexpr int kMarkProperty = QTextFormat::UserProperty + 0x5e11;
// isFresh compares userState with m_generation, so setting this makes a paragraph due for the next
// check.
constexpr int kDue = -1;
// Words longer than this are not checked at all.
constexpr int kMaxWordLength = 60;

struct WordSpan {
    int start;
    int length;
};

QTextCharFormat MarkFormat() {
    QTextCharFormat format;
    format.setUnderlineStyle(QTextCharFormat::SpellCheckUnderline);
    format.setUnderlineColor(Qt::red);
    format.setProperty(kMarkProperty, true);
    return format;
}

bool IsMark(const QTextLayout::FormatRange& range) {
    return range.format.hasProperty(kMarkProperty);
}

bool IsApostrophe(QChar c) {
    return c == QLatin1Char('\'') || c == QChar(0x2019);
}

bool IsWordCharacter(QChar c) {
    return c.isLetterOrNumber() || c.isMark() || IsApostrophe(c);
}

bool IsTokenEnd(QChar c) {
    return c.isSpace() || c == QChar::ObjectReplacementCharacter;
}

// Addresses, mail addresses, paths and names of code are no words to spell.
bool IsAddressLike(QStringView token) {
    return token.contains(QLatin1String("://")) || token.startsWith(QLatin1String("www.")) ||
           token.contains(QLatin1Char('@')) || token.contains(QLatin1Char('/')) ||
           token.contains(QLatin1Char('\\')) || token.contains(QLatin1Char('_'));
}

// Single letters, words with digits, words in capitals (mostly abbreviations) and words longer
// than any dictionary's are left out.
bool IsWorthChecking(QStringView word) {
    // "Ab" is checked; "NATO" has no lower-case letter and "abc1" a digit, so both are skipped.
    if (word.size() < 2 || word.size() > kMaxWordLength)
        return false;
    bool hasLower = false;
    for (QChar c : word) {
        if (c.isDigit())
            return false;
        hasLower = hasLower || c.isLower();
    }
    return hasLower;
}

// The words to spell among the tokens that start in [from, to) of a paragraph's text;
// hyperlink texts are left out.
QList<WordSpan> WordsToCheck(const QTextBlock& block, const QString& text, int from, int to) {
    QList<WordSpan> links;
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        const int start = fragment.position() - block.position();
        // Links overlapping [from, to) are collected in positions relative to the paragraph, like
        // the words.
        if (fragment.charFormat().isAnchor() && start < to && from < start + fragment.length())
            links.append({start, fragment.length()});
    }
    const auto inLink = [&links](int start, int length) {
        for (const WordSpan& link : links)
            if (start < link.start + link.length && link.start < start + length)
                return true;
        return false;
    };
    QList<WordSpan> words;
    int i = from;
    const int n = int(text.size());
    // Only tokens starting before to are taken, though the last may run past it.
    while (i < to) {
        while (i < n && IsTokenEnd(text[i])) ++i;
        const int tokenStart = i;
        while (i < n && !IsTokenEnd(text[i])) ++i;
        const QStringView token = QStringView(text).mid(tokenStart, i - tokenStart);
        if (token.isEmpty() || IsAddressLike(token))
            continue;
        for (int w = 0; w < token.size();) {
            while (w < token.size() && (!IsWordCharacter(token[w]) || IsApostrophe(token[w]))) ++w;
            int end = w;
            while (end < token.size() && IsWordCharacter(token[end])) ++end;
            int last = end;
            while (last > w && IsApostrophe(token[last - 1])) --last;
            const QStringView word = token.mid(w, last - w);
            if (IsWorthChecking(word) && !inLink(tokenStart + w, int(word.size())))
                words.append({tokenStart + w, int(word.size())});
            // The scan goes on after the word's trailing apostrophes.
            w = end;
        }
    }
    return words;
}

// Only starts are compared; the stable sort keeps ranges with equal starts in their order.
bool StartsBefore(const QTextLayout::FormatRange& a, const QTextLayout::FormatRange& b) {
    return a.start < b.start;
}

}  // namespace

SpellHighlighter::SpellHighlighter(QTextEdit& editor, SpellChecker* checker)
    : QObject(&editor), m_editor(editor), m_viewport(editor.viewport()), m_checker(checker) {
    setObjectName(QStringLiteral("spellHighlighter"));
    // The highlighter takes ownership of the checker, which is destroyed with it.
    m_checker->setParent(this);
    m_blockCount = editor.document()->blockCount();
    m_step.setSingleShot(true);
    // An interval of zero runs the step once the event loop has handled pending events.
    m_step.setInterval(0);
    connect(&m_step, &QTimer::timeout, this, &SpellHighlighter::checkStep);
    connect(m_checker, &SpellChecker::wordsChanged, this, &SpellHighlighter::restartAll);
    connect(editor.document(), &QTextDocument::contentsChange, this,
            &SpellHighlighter::onContentsChange);
    connect(&editor, &QTextEdit::cursorPositionChanged, this, &SpellHighlighter::onCaretMoved);
    connect(editor.verticalScrollBar(), &QScrollBar::valueChanged, this,
            &SpellHighlighter::schedule);
    connect(editor.horizontalScrollBar(), &QScrollBar::valueChanged, this,
            &SpellHighlighter::schedule);
    editor.viewport()->installEventFilter(this);
    schedule();
}

// Finds the highlighter by the object name set in the constructor, among the editor's direct
// children only.
SpellHighlighter* SpellHighlighter::Of(const QTextEdit& editor) {
    return editor.findChild<SpellHighlighter*>(QStringLiteral("spellHighlighter"),
                                               Qt::FindDirectChildrenOnly);
}

void SpellHighlighter::setDictionary(const QString& name) {
    m_checker->setDictionary(name);
}

void SpellHighlighter::setEnabled(bool enabled) {
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    if (enabled) {
        restartAll();
        return;
    }
    // Switching off forgets the held word and the window, so nothing stale is reused when switched
    // on again.
    m_step.stop();
    m_heldBlock = QTextBlock();
    m_window = Window();
    // Switching off is rare: one pass takes every mark away.
    for (QTextBlock block = m_editor.document()->begin(); block.isValid(); block = block.next())
        replaceMarks(block, 0, block.length(), {}, false);
}

bool SpellHighlighter::eventFilter(QObject* watched, QEvent* event) {
    // A resized or newly shown viewport can bring other paragraphs into view.
    if (watched == m_viewport && (event->type() == QEvent::Resize || event->type() == QEvent::Show))
        schedule();
    return QObject::eventFilter(watched, event);
}

void SpellHighlighter::schedule() {
    // A timer already running is not restarted, so several triggers make one step.
    if (m_enabled && !m_step.isActive())
        m_step.start();
}

void SpellHighlighter::restartAll() {
    // A new generation leaves every paragraph's userState stale, and clearing the window makes
    // long paragraphs due as well.
    ++m_generation;
    m_window = Window();
    schedule();
}

bool SpellHighlighter::isFresh(const QTextBlock& block) const {
    return block.userState() == m_generation;
}

// Checks the due paragraphs in view, up to a budget of characters, and comes back for the rest.
// Of a long paragraph only the text in view is checked.
void SpellHighlighter::checkStep() {
    if (!m_enabled)
        return;
    const QRect view = m_editor.viewport()->rect();
    // The paragraphs at the viewport's corners bound the view, widened by kMarginBlocks paragraphs
    // on each side.
    const QTextCursor top = m_editor.cursorForPosition(view.topLeft());
    const QTextCursor bottom = m_editor.cursorForPosition(view.bottomRight());
    QTextBlock block = top.block();
    for (int i = 0; i < kMarginBlocks && block.previous().isValid(); ++i) block = block.previous();
    const int lastNumber = bottom.block().blockNumber() + kMarginBlocks;
    int budget = kCharactersPerStep;
    for (; block.isValid() && block.blockNumber() <= lastNumber; block = block.next()) {
        // A paragraph is begun while any budget is left, so a step may overrun it; when it is
        // spent the timer is restarted for the rest.
        if (budget <= 0) {
            m_step.start();
            return;
        }
        if (!IsLong(block)) {
            if (!isFresh(block)) {
                // typedWordEnd keeps the word being typed at the caret from being marked.
                checkRange(block, 0, block.length(), typedWordEnd(block), false);
                block.setUserState(m_generation);
                budget -= block.length();
            }
            continue;
        }
        const int length = block.length();
        // The window is the part of the paragraph in view widened by kWindowCharacters each side,
        // within [0, length]: with the view's top 20000 characters into the paragraph, from is
        // 20000 - kWindowCharacters.
        const int from = std::max(
            std::clamp(top.position() - block.position(), 0, length) - kWindowCharacters, 0);
        const int to = std::min(
            std::clamp(bottom.position() - block.position(), 0, length) + kWindowCharacters,
            length);
        // A window already checked in this generation that covers the new one needs no second
        // check.
        if (isFresh(block) && m_window.block == block && m_window.from <= from && to <= m_window.to)
            continue;
        checkRange(block, from, to, -1, false);
        m_window = {block, from, to};
        block.setUserState(m_generation);
        budget -= to - from;
    }
}

void SpellHighlighter::checkRange(const QTextBlock& block, int from, int to, int heldEnd,
                                  bool insideEdit) {
    const QString text = block.text();
    // The range is widened to whole tokens, so a word cut by either edge is checked whole and its
    // old mark replaced.
    from = std::clamp(from, 0, int(text.size()));
    to = std::clamp(to, from, int(text.size()));
    while (from > 0 && !IsTokenEnd(text[from - 1])) --from;
    while (to < text.size() && !IsTokenEnd(text[to])) ++to;
    QList<QTextLayout::FormatRange> marks;
    const QTextCharFormat format = MarkFormat();
    for (const WordSpan& word : WordsToCheck(block, text, from, to)) {
        // The word ending exactly at the caret behind the last edit gets no mark, and its
        // paragraph is remembered so onCaretMoved can check it later.
        if (word.start + word.length == heldEnd) {
            m_heldBlock = block;
            continue;
        }
        if (!m_checker->isCorrect(text.mid(word.start, word.length)))
            marks.append({word.start, word.length, format});
    }
    replaceMarks(block, from, to, marks, insideEdit);
}

// Keeps layout formats others set and our marks outside [from, to).
void SpellHighlighter::replaceMarks(const QTextBlock& block, int from, int to,
                                    const QList<QTextLayout::FormatRange>& marks, bool insideEdit) {
    QTextLayout* layout = block.layout();
    if (!layout)
        return;
    // Other formats and this class's marks outside [from, to) are kept; the new marks are added
    // and all sorted by start.
    const QList<QTextLayout::FormatRange> before = layout->formats();
    if (before.isEmpty() && marks.isEmpty())
        return;
    QList<QTextLayout::FormatRange> after;
    for (const QTextLayout::FormatRange& range : before)
        if (!IsMark(range) || range.start + range.length <= from || to <= range.start)
            after.append(range);
    after.append(marks);
    std::stable_sort(after.begin(), after.end(), StartsBefore);
    // An unchanged list skips setFormats and the relayout it would cost.
    if (after == before)
        return;
    m_applying = true;
    layout->setFormats(after);
    // Outside an edit the paragraph is marked dirty so it is laid out and drawn with the new
    // marks; inside one, the edit's own layout pass does this.
    if (!insideEdit)
        m_editor.document()->markContentsDirty(block.position(), block.length());
    m_applying = false;
}

void SpellHighlighter::onContentsChange(int position, int removed, int added) {
    if (m_applying || !m_enabled)
        return;
    // typedWordEnd and onCaretMoved compare the caret with this end of the last edit.
    m_lastEditEnd = position + added;
    QTextDocument* document = m_editor.document();
    if (document->blockCount() != m_blockCount) {
        // Paragraphs may have moved into view.
        m_blockCount = document->blockCount();
        schedule();
    }
    checkEdit(position, removed, added);
}

// An edit at the caret (typing) is checked at once: inside the edit, the layout pass the edit
// needs anyway draws the new marks, where a later check would cost the layout a second pass.
// Other edited paragraphs become due for the next idle step, and within one paragraph the marks
// behind the edit move with their words, so nothing is drawn out of place meanwhile.
void SpellHighlighter::checkEdit(int position, int removed, int added) {
    const QTextDocument* document = m_editor.document();
    const QTextBlock first = document->findBlock(position);
    const QTextBlock last = document->findBlock(position + added);
    // Counts paragraphs from the edit's start to its end; an edit spanning more than
    // kMaxDueBlocks, such as a large paste, restarts everything instead.
    const int span = last.blockNumber() - first.blockNumber();
    if (span > kMaxDueBlocks) {
        restartAll();
        return;
    }
    // Only an edit inside one paragraph moves that paragraph's marks in place.
    if (span == 0)
        shiftMarks(first, position - first.position(), removed, added);
    const QTextCursor caret = m_editor.textCursor();
    // The edit counts as typing when it spans fewer than kMaxEditedBlocks paragraphs and the caret
    // is within them.
    const bool atCaret = span < kMaxEditedBlocks && caret.position() >= first.position() &&
                         caret.position() <= last.position() + last.length();
    for (QTextBlock block = first; block.isValid(); block = block.next()) {
        const int heldEnd = typedWordEnd(block);
        if (atCaret && !IsLong(block)) {
            checkRange(block, 0, block.length(), heldEnd, true);
            block.setUserState(m_generation);
        } else if (atCaret && span == 0) {
            // The rest of a long paragraph keeps its moved marks.
            const int at = position - block.position();
            // Only the edit and kWindowCharacters on each side are checked here.
            checkRange(block, at - kWindowCharacters, at + added + kWindowCharacters, heldEnd,
                       true);
            // A window behind the edit moves by the change in length: window [100, 500] with 5
            // added at 300 becomes [100, 505].
            if (m_window.block == block && at < m_window.to) {
                m_window.to += added - removed;
                if (at < m_window.from)
                    m_window.from += added - removed;
            }
        } else {
            // Paragraphs not checked now are left for the next timer step.
            block.setUserState(kDue);
            schedule();
        }
        if (block == last)
            break;
    }
}

// The word held while it was typed is checked once the caret leaves it.
void SpellHighlighter::onCaretMoved() {
    if (!m_heldBlock.isValid())
        return;
    const QTextCursor caret = m_editor.textCursor();
    // The caret still at the end of the last edit with nothing selected means the word is still
    // being typed.
    if (caret.position() == m_lastEditEnd && !caret.hasSelection())
        return;
    // The held paragraph becomes due, and a long one loses its window so it is checked again too.
    m_heldBlock.setUserState(kDue);
    if (m_window.block == m_heldBlock)
        m_window = Window();
    m_heldBlock = QTextBlock();
    schedule();
}

void SpellHighlighter::shiftMarks(const QTextBlock& block, int at, int removed, int added) {
    QTextLayout* layout = block.layout();
    if (!layout || layout->formats().isEmpty())
        return;
    const QList<QTextLayout::FormatRange> before = layout->formats();
    QList<QTextLayout::FormatRange> after;
    for (QTextLayout::FormatRange range : before) {
        // Marks ending after the edit point that start inside the removed text are dropped, later
        // ones move by added - removed: a mark at 10 with 2 removed and 5 added at 3 moves to 13.
        if (IsMark(range) && range.start + range.length > at) {
            if (range.start < at + removed)
                continue;
            range.start += added - removed;
        }
        after.append(range);
    }
    if (after != before) {
        m_applying = true;
        // No markContentsDirty here: this runs during the edit, whose own layout pass redraws.
        layout->setFormats(after);
        m_applying = false;
    }
}

// Where the caret stands in the paragraph right behind the last edit (a word may be being
// typed there); -1 otherwise.
int SpellHighlighter::typedWordEnd(const QTextBlock& block) const {
    const QTextCursor caret = m_editor.textCursor();
    // -1 when text is selected, the caret moved after the last edit or it is in another paragraph.
    if (caret.hasSelection() || caret.position() != m_lastEditEnd || caret.block() != block)
        return -1;
    return caret.positionInBlock();
}

// A paragraph that is due is checked first (a long one around the place).
void SpellHighlighter::checkAround(const QTextBlock& block, int inBlock) {
    if (!IsLong(block)) {
        if (!isFresh(block)) {
            checkRange(block, 0, block.length(), -1, false);
            // The parameter is const, so a copy of the block, which refers to the same paragraph,
            // takes the new state.
            QTextBlock(block).setUserState(m_generation);
        }
        return;
    }
    if (isFresh(block) && m_window.block == block && m_window.from <= inBlock &&
        inBlock <= m_window.to)
        return;
    // A long paragraph not covered by the window is checked kWindowCharacters around the position.
    checkRange(block, inBlock - kWindowCharacters, inBlock + kWindowCharacters, -1, false);
}

QTextCursor SpellHighlighter::misspeltWordAt(int position) {
    QTextCursor cursor(m_editor.document());
    const QTextBlock block = m_editor.document()->findBlock(position);
    if (!m_enabled || !block.isValid())
        return cursor;
    // Releasing the hold and making the paragraph due lets checkAround check it with the typed
    // word.
    if (block == m_heldBlock) {
        // Asked about, the word being typed is judged too.
        m_heldBlock = QTextBlock();
        QTextBlock(block).setUserState(kDue);
        if (m_window.block == block)
            m_window = Window();
    }
    const int inBlock = position - block.position();
    checkAround(block, inBlock);
    for (const QTextLayout::FormatRange& range : block.layout()->formats()) {
        // Both ends are inclusive, so a mark at 4 of length 5 is found for any position from 4 to
        // 9, including right behind the word.
        if (IsMark(range) && range.start <= inBlock && inBlock <= range.start + range.length) {
            cursor.setPosition(block.position() + range.start);
            cursor.setPosition(block.position() + range.start + range.length,
                               QTextCursor::KeepAnchor);
            break;
        }
    }
    // The cursor has no selection when disabled or when no mark covers the position.
    return cursor;
}

void SpellHighlighter::ignoreAll(const QString& word) {
    // The checker's wordsChanged then restarts checking of every paragraph.
    m_checker->ignoreAll(word);
}

bool SpellHighlighter::addToDictionary(const QString& word) {
    // False when the personal word list cannot be written; wordsChanged still restarts the checks.
    return m_checker->addToDictionary(word);
}
