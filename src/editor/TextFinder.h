#pragma once

#include <QString>
#include <QTextCursor>
#include <functional>

class QTextDocument;

// What to look for, and what to put in its place.
struct SearchQuery {
    QString text;
    QString replacement;
    bool caseSensitive = false;
    bool wholeWords = false;
    bool backward = false;
};

// Finding and replacing text in a document, without any window: the editor's find and replace
// dialogs and Find Next use it.
class TextFinder {
public:
    enum class Outcome { Found, NotFound, Stopped };
    // Asked when the search reaches the end (or the start, searching up) of the document;
    // true continues from the other end. Takes whether the search runs backward.
    using ContinueQuestion = std::function<bool(bool backward)>;

    struct Result {
        Outcome outcome = Outcome::NotFound;
        QTextCursor match;  // selects the occurrence when found
    };

    explicit TextFinder(QTextDocument& document);

    // The next occurrence after the selection of from (before it, searching up). When the end
    // is reached without one, asks whether to go on from the other end.
    Result findNext(const SearchQuery& query, const QTextCursor& from,
                    const ContinueQuestion& askToContinue) const;
    // Whether selection selects exactly an occurrence of the query.
    bool isMatch(const SearchQuery& query, const QTextCursor& selection) const;
    // Replaces the selection by the replacement when it is an occurrence; true when replaced.
    // The selection then selects the inserted text.
    bool replaceSelection(const SearchQuery& query, QTextCursor& selection) const;
    // Replaces every occurrence in the document as one undo step; returns how many.
    int replaceAll(const SearchQuery& query) const;

private:
    QTextCursor find(const SearchQuery& query, const QTextCursor& from) const;
    QTextCursor find(const SearchQuery& query, int position) const;

    QTextDocument& m_document;
};
