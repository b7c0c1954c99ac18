/*
 * Runs QTextDocument searches with the query's case, whole-word and direction options. findNext
 * searches from a cursor and, finding nothing ahead, may wrap to the other end after asking;
 * isMatch and replaceSelection test and replace the current selection; replaceAll walks the
 * document forward, replacing each occurrence inside one edit block.
 */
#include "editor/TextFinder.h"

#include <QTextDocument>

namespace {

QTextDocument::FindFlags flagsOf(const SearchQuery& query) {
    QTextDocument::FindFlags flags;
    if (query.caseSensitive)
        flags |= QTextDocument::FindCaseSensitively;
    if (query.wholeWords)
        flags |= QTextDocument::FindWholeWords;
    if (query.backward)
        flags |= QTextDocument::FindBackward;
    return flags;
}

}  // namespace

TextFinder::TextFinder(QTextDocument& document) : m_document(document) {}

QTextCursor TextFinder::find(const SearchQuery& query, const QTextCursor& from) const {
    // From a cursor the search starts after its selection, or before it searching backward, so the
    // occurrence already selected is skipped.
    return m_document.find(query.text, from, flagsOf(query));
}

QTextCursor TextFinder::find(const SearchQuery& query, int position) const {
    return m_document.find(query.text, position, flagsOf(query));
}

TextFinder::Result TextFinder::findNext(const SearchQuery& query, const QTextCursor& from,
                                        const ContinueQuestion& askToContinue) const {
    // An empty query matches nothing and asks nothing.
    if (query.text.isEmpty())
        return {Outcome::NotFound, {}};
    const QTextCursor found = find(query, from);
    if (!found.isNull())
        return {Outcome::Found, found};
    // characterCount includes the final paragraph separator, so end is the last position a cursor
    // can take.
    const int end = m_document.characterCount() - 1;
    const int start = query.backward ? from.selectionStart() : from.selectionEnd();
    // A search that began at the boundary has seen the whole document already.
    const bool sawAll = query.backward ? start >= end : start <= 0;
    if (sawAll)
        return {Outcome::NotFound, {}};
    if (askToContinue && !askToContinue(query.backward))
        return {Outcome::Stopped, {}};
    // Searching again from the other end can find the occurrence that was selected in from.
    const QTextCursor wrapped = find(query, query.backward ? end : 0);
    return wrapped.isNull() ? Result{Outcome::NotFound, {}} : Result{Outcome::Found, wrapped};
}

bool TextFinder::isMatch(const SearchQuery& query, const QTextCursor& selection) const {
    if (!selection.hasSelection() || query.text.isEmpty())
        return false;
    // Searching forward from the selection's start finds the first occurrence at or after it;
    // equal ends on both sides prove the selection is exactly one.
    SearchQuery forward = query;
    forward.backward = false;
    const QTextCursor found = find(forward, selection.selectionStart());
    return found.selectionStart() == selection.selectionStart() &&
           found.selectionEnd() == selection.selectionEnd();
}

bool TextFinder::replaceSelection(const SearchQuery& query, QTextCursor& selection) const {
    if (!isMatch(query, selection))
        return false;
    const int start = selection.selectionStart();
    // The replacement takes the format of the text it replaces.
    QTextCursor first(selection);
    first.setPosition(start);
    first.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor);
    selection.insertText(query.replacement, first.charFormat());
    // After insertText the cursor sits after the new text; moving it back with KeepAnchor selects
    // the inserted text, caret at its start.
    selection.setPosition(start, QTextCursor::KeepAnchor);
    return true;
}

int TextFinder::replaceAll(const SearchQuery& query) const {
    if (query.text.isEmpty())
        return 0;
    SearchQuery forward = query;
    forward.backward = false;
    QTextCursor edit(&m_document);
    int count = 0;
    int position = 0;
    for (QTextCursor found = find(forward, position); !found.isNull();
         found = find(forward, position)) {
        // The edit block opens with the first occurrence and closes only if it was opened, keeping
        // begin and end paired.
        if (count == 0)
            edit.beginEditBlock();
        edit.setPosition(found.selectionStart());
        edit.setPosition(found.selectionEnd(), QTextCursor::KeepAnchor);
        QTextCursor first(edit);
        first.setPosition(found.selectionStart());
        first.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor);
        edit.insertText(query.replacement, first.charFormat());
        // Goes on after the inserted text, so a replacement holding the text is not found again.
        position = edit.position();
        ++count;
    }
    if (count > 0)
        edit.endEditBlock();
    return count;
}
