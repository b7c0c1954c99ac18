#include "cli/TerminalText.h"

namespace {

// C0 controls, DEL and the C1 controls (U+0080..U+009F, which some terminals also obey).
bool isControl(char16_t c) {
    return c < 0x20 || (c >= 0x7F && c <= 0x9F);
}

}  // namespace

QString TerminalText::Escaped(QStringView text, LineBreaks lineBreaks) {
    QString shown;
    shown.reserve(text.size());
    for (const QChar c : text) {
        const char16_t code = c.unicode();
        const bool kept = lineBreaks == LineBreaks::Keep && (code == u'\n' || code == u'\t');
        if (!isControl(code) || kept) {
            shown += c;
            continue;
        }
        shown += QStringLiteral("\\x") + QString::number(code, 16).rightJustified(2, u'0');
    }
    return shown;
}
