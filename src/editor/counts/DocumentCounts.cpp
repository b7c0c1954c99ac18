/*
 * Walks every text block of a document once. It adds each block's words, its characters with and
 * without whitespace, and whether it holds any character, into a single DocumentCounts value.
 */
#include "editor/counts/DocumentCounts.h"

#include <QTextBlock>
#include <QTextDocument>

DocumentCounts DocumentCounts::Of(const QTextDocument& doc) {
    DocumentCounts counts;
    // Every paragraph, those in tables and frames too, in document order.
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        int inParagraph = 0;
        bool inWord = false;
        for (const QChar c : block.text()) {
            if (c == QChar::ObjectReplacementCharacter || c == QChar::LineSeparator) {
                inWord = false;
                continue;
            }
            // Only characters past the object and line-separator check are counted. For a block
            // "ab c" that gives 4 characters, 3 without spaces and 2 words; an embedded object or
            // soft break counts as nothing but still ends a word.
            ++inParagraph;
            if (c.isSpace()) {
                inWord = false;
                continue;
            }
            ++counts.charactersWithoutSpaces;
            if (!inWord)
                ++counts.words;
            inWord = true;
        }
        counts.characters += inParagraph;
        if (inParagraph > 0)
            ++counts.paragraphs;
    }
    return counts;
}
