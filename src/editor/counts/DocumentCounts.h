#pragma once

class QTextDocument;

// What a document holds, counted as a reader sees it: words (runs of characters between
// blanks), characters with and without blanks (paragraph and line breaks, pictures and other
// objects are no characters) and the paragraphs that hold any character.
struct DocumentCounts {
    int words = 0;
    int characters = 0;
    int charactersWithoutSpaces = 0;
    int paragraphs = 0;

    static DocumentCounts Of(const QTextDocument& doc);
};
