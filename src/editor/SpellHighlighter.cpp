#include "editor/SpellHighlighter.h"

#include <QAbstractTextDocumentLayout>
#include <QEvent>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>

#include "editor/SpellChecker.h"

namespace {

// Tells our marks from layout formats others may set.
constexpr int kMarkProperty = QTextFormat::UserProperty + 0x5e11;
constexpr int kDue = -1;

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

// Single letters, words with digits and words in capitals (mostly abbreviations) are left out.
bool IsWorthChecking(QStringView word) {
    if (word.size() < 2)
        return false;
    bool hasLower = false;
    for (QChar c : word) {
        if (c.isDigit())
            return false;
        hasLower = hasLower || c.isLower();
    }
    return hasLower;
}

// The words of a paragraph's text that should be spelt: hyperlink texts are left out.
QList<WordSpan> WordsToCheck(const QTextBlock& block) {
    QList<WordSpan> words;
    const QString text = block.text();
    QList<WordSpan> links;
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        if (fragment.charFormat().isAnchor())
            links.append({fragment.position() - block.position(), fragment.length()});
    }
    const auto inLink = [&links](int start, int length) {
        for (const WordSpan& link : links)
            if (start < link.start + link.length && link.start < start + length)
                return true;
        return false;
    };
    int i = 0;
    const int n = int(text.size());
    while (i < n) {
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
            w = end;
        }
    }
    return words;
}

}  // namespace

SpellHighlighter::SpellHighlighter(QTextEdit& editor, SpellChecker* checker)
    : QObject(&editor), m_editor(editor), m_checker(checker) {
    setObjectName(QStringLiteral("spellHighlighter"));
    m_checker->setParent(this);
    m_step.setSingleShot(true);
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

SpellHighlighter* SpellHighlighter::Of(const QTextEdit& editor) {
    return editor.findChild<SpellHighlighter*>(QStringLiteral("spellHighlighter"),
                                               Qt::FindDirectChildrenOnly);
}

void SpellHighlighter::setLanguage(const QString& packName) {
    m_checker->setLanguage(packName);
}

void SpellHighlighter::setEnabled(bool enabled) {
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    if (enabled) {
        restartAll();
        return;
    }
    m_step.stop();
    // Switching off is rare: one pass takes every mark away.
    for (QTextBlock block = m_editor.document()->begin(); block.isValid(); block = block.next())
        applyMarks(block, {});
}

bool SpellHighlighter::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_editor.viewport() &&
        (event->type() == QEvent::Resize || event->type() == QEvent::Show))
        schedule();
    return QObject::eventFilter(watched, event);
}

void SpellHighlighter::schedule() {
    if (m_enabled && !m_step.isActive())
        m_step.start();
}

void SpellHighlighter::restartAll() {
    ++m_generation;
    schedule();
}

bool SpellHighlighter::isFresh(const QTextBlock& block) const {
    return block.userState() == m_generation;
}

// Checks the due paragraphs in view, up to a budget of characters, and comes back for the rest.
void SpellHighlighter::checkStep() {
    if (!m_enabled)
        return;
    const QRect view = m_editor.viewport()->rect();
    QTextBlock block = m_editor.cursorForPosition(view.topLeft()).block();
    const QTextBlock bottom = m_editor.cursorForPosition(view.bottomRight()).block();
    for (int i = 0; i < kMarginBlocks && block.previous().isValid(); ++i) block = block.previous();
    const int lastNumber = bottom.blockNumber() + kMarginBlocks;
    int budget = kCharactersPerStep;
    for (; block.isValid() && block.blockNumber() <= lastNumber; block = block.next()) {
        if (isFresh(block))
            continue;
        if (budget <= 0) {
            m_step.start();
            return;
        }
        checkBlock(block, typedWordEnd(block));
        budget -= block.length();
    }
}

// The caret's place in its paragraph when it stands right behind the last edit there (a word
// may be being typed); -1 otherwise.
int SpellHighlighter::typedWordEnd(const QTextBlock& block) const {
    const QTextCursor caret = m_editor.textCursor();
    if (block.userState() != kDue || caret.hasSelection() || caret.block() != block ||
        caret.position() != m_lastEditEnd)
        return -1;
    return caret.positionInBlock();
}

void SpellHighlighter::checkBlock(const QTextBlock& block, int heldEnd) {
    QList<QTextLayout::FormatRange> marks;
    const QString text = block.text();
    const QTextCharFormat format = MarkFormat();
    for (const WordSpan& word : WordsToCheck(block)) {
        if (word.start + word.length == heldEnd) {
            m_heldBlock = block;
            continue;
        }
        if (!m_checker->isCorrect(text.mid(word.start, word.length)))
            marks.append({word.start, word.length, format});
    }
    applyMarks(block, marks);
    QTextBlock(block).setUserState(m_generation);
}

// Replaces our marks of a paragraph, keeping layout formats others set; the paragraph is laid
// out again only when its marks change.
void SpellHighlighter::applyMarks(const QTextBlock& block,
                                  const QList<QTextLayout::FormatRange>& marks) {
    QTextLayout* layout = block.layout();
    if (!layout)
        return;
    const QList<QTextLayout::FormatRange> before = layout->formats();
    QList<QTextLayout::FormatRange> after;
    for (const QTextLayout::FormatRange& range : before)
        if (!IsMark(range))
            after.append(range);
    after.append(marks);
    if (after == before)
        return;
    m_applying = true;
    layout->setFormats(after);
    m_editor.document()->markContentsDirty(block.position(), block.length());
    m_applying = false;
}

// Edited paragraphs become due. Within one paragraph the marks after the edit move with their
// words at once and a mark the edit touches goes, so nothing is drawn out of place until the
// paragraph's next check.
void SpellHighlighter::onContentsChange(int position, int removed, int added) {
    if (m_applying || !m_enabled)
        return;
    const QTextDocument* document = m_editor.document();
    const QTextBlock first = document->findBlock(position);
    const QTextBlock last = document->findBlock(position + added);
    if (last.blockNumber() - first.blockNumber() > kMaxDueBlocks) {
        restartAll();
        return;
    }
    m_lastEditEnd = first == last ? position + added : -1;
    if (first == last && first.isValid())
        shiftMarks(first, position - first.position(), removed, added);
    for (QTextBlock block = first; block.isValid(); block = block.next()) {
        block.setUserState(kDue);
        if (block == last)
            break;
    }
    schedule();
}

// The word held while it was typed is checked once the caret leaves it.
void SpellHighlighter::onCaretMoved() {
    if (!m_heldBlock.isValid())
        return;
    m_heldBlock.setUserState(kDue);
    m_heldBlock = QTextBlock();
    schedule();
}

void SpellHighlighter::shiftMarks(const QTextBlock& block, int at, int removed, int added) {
    QTextLayout* layout = block.layout();
    if (!layout)
        return;
    const QList<QTextLayout::FormatRange> before = layout->formats();
    QList<QTextLayout::FormatRange> after;
    for (QTextLayout::FormatRange range : before) {
        if (IsMark(range) && range.start + range.length > at) {
            if (range.start < at + removed)
                continue;
            range.start += added - removed;
        }
        after.append(range);
    }
    if (after != before) {
        m_applying = true;
        layout->setFormats(after);
        m_applying = false;
    }
}

QTextCursor SpellHighlighter::misspeltWordAt(int position) {
    QTextCursor cursor(m_editor.document());
    const QTextBlock block = m_editor.document()->findBlock(position);
    if (!m_enabled || !block.isValid())
        return cursor;
    if (!isFresh(block))
        checkBlock(block);
    const int inBlock = position - block.position();
    for (const QTextLayout::FormatRange& range : block.layout()->formats()) {
        if (IsMark(range) && range.start <= inBlock && inBlock <= range.start + range.length) {
            cursor.setPosition(block.position() + range.start);
            cursor.setPosition(block.position() + range.start + range.length,
                               QTextCursor::KeepAnchor);
            break;
        }
    }
    return cursor;
}

void SpellHighlighter::ignoreAll(const QString& word) {
    m_checker->ignoreAll(word);
}

bool SpellHighlighter::addToDictionary(const QString& word) {
    return m_checker->addToDictionary(word);
}
