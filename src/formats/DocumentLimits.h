#pragma once

#include <QStringView>

// What a document read from a file may hold at most. Qt's text document spends about 120 bytes
// and a few microseconds on every paragraph, its HTML importer about a kilobyte on every element
// and, for each, a step per level of the elements around it; a file of nothing but line breaks
// or of deeply nested elements would otherwise cost gigabytes and minutes. No real document
// comes near these limits.
namespace DocumentLimits {

// A thousand-page book has some 30,000 paragraphs, the Bible as a text file of short lines
// about 100,000 lines.
inline constexpr qsizetype kMaxParagraphs = 1'000'000;
// Opening and closing tags of an HTML page; a large saved page has a few ten thousand.
inline constexpr qsizetype kMaxTags = 1'000'000;
// Browsers stop nesting a page's elements at 512 levels; real pages stay below a hundred.
inline constexpr int kMaxNesting = 512;

// The paragraphs Qt makes of plain text: one more than its paragraph breaks (LF, CR LF, a lone
// CR, U+2029 and Qt's frame marks U+FDD0 and U+FDD1).
qsizetype ParagraphsOf(QStringView text);

// Throw DocumentLimitError for text of more than kMaxParagraphs paragraphs, for a page of more
// than kMaxTags tags or elements nested deeper than kMaxNesting (as Qt's HTML importer nests
// them, HtmlNesting), and for more than kMaxParagraphs paragraphs counted by a reader itself.
void CheckText(QStringView text);
void CheckPage(QStringView html);
void CheckParagraphCount(qsizetype paragraphs);

}  // namespace DocumentLimits
