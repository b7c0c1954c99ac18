/*
 * Counts what a text or page would make in Qt and throws DocumentLimitError, naming the limit,
 * when the count passes DocumentLimits; otherwise each check returns quietly.
 */
#include "formats/DocumentLimits.h"

#include "formats/DocumentLimitError.h"
#include "formats/HtmlNesting.h"

namespace DocumentLimits {

qsizetype ParagraphsOf(QStringView text) {
    qsizetype breaks = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        // CR LF is one break: the CR counts when no LF follows it.
        if (c == u'\n' || c == 0x2029 || c == 0xFDD0 || c == 0xFDD1 ||
            (c == u'\r' && (i + 1 == text.size() || text[i + 1] != u'\n')))
            ++breaks;
    }
    // Breaks plus one: empty text is one paragraph, and "a\r\nb" has one break and so two
    // paragraphs.
    return breaks + 1;
}

void CheckText(QStringView text) {
    CheckParagraphCount(ParagraphsOf(text));
}

void CheckParagraphCount(qsizetype paragraphs) {
    if (paragraphs > kMaxParagraphs)
        throw DocumentLimitError("more than " + std::to_string(kMaxParagraphs) + " paragraphs");
}

void CheckPage(QStringView html) {
    // The scan stops once a limit is passed, so the counts grow only as far as is needed to tell.
    const HtmlNesting::Result nesting = HtmlNesting::Of(html, kMaxNesting, kMaxTags);
    if (nesting.deepest > kMaxNesting)
        throw DocumentLimitError("elements nested more than " + std::to_string(kMaxNesting) +
                                 " deep");
    if (nesting.tags > kMaxTags)
        throw DocumentLimitError("more than " + std::to_string(kMaxTags) + " tags");
}

}  // namespace DocumentLimits
