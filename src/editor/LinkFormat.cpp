/*
 * Tells link formats apart, and strips a link's target and its underline and colour from a
 * character format.
 */
#include "editor/LinkFormat.h"

namespace LinkFormat {

bool IsLink(const QTextCharFormat& format) {
    return format.isAnchor() && !format.anchorHref().isEmpty();
}

QTextCharFormat WithoutLink(QTextCharFormat format) {
    for (int property : {QTextFormat::AnchorHref, QTextFormat::ForegroundBrush,
                         QTextFormat::TextUnderlineStyle, QTextFormat::FontUnderline})
        format.clearProperty(property);
    // IsAnchor is cleared only when no anchor names remain, so a bookmark on the same text keeps
    // its anchor.
    if (format.anchorNames().isEmpty())
        format.clearProperty(QTextFormat::IsAnchor);
    return format;
}

}  // namespace LinkFormat
