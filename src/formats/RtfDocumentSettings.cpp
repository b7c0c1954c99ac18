#include "formats/RtfDocumentSettings.h"

#include <QTextDocument>
#include <QTextFrame>

#include "formats/RtfFontTable.h"

RtfDocumentSettings::RtfDocumentSettings(int& unicodeSkip, RtfFontTable& fonts,
                                         const QTextFrameFormat& rootFormat)
    : m_unicodeSkip(unicodeSkip), m_fonts(fonts), m_rootFormat(rootFormat) {}

void RtfDocumentSettings::writeTo(QTextDocument& doc, const QColor& background) const {
    // With no margin read and no background, the root frame format is left untouched.
    if (!m_rootFormatChanged && !background.isValid())
        return;
    QTextFrameFormat format = m_rootFormat;
    // A hidden background is dropped while any margins read are still applied.
    if (background.isValid() && m_backgroundShown)
        format.setBackground(background);
    doc.rootFrame()->setFrameFormat(format);
}

void RtfDocumentSettings::codePage(const RtfWord& word) {
    m_codePage = word.param;
}

// Unlike \ansicpg, the code page comes from the word's value, not its parameter.
void RtfDocumentSettings::namedCodePage(const RtfWord& word) {
    m_codePage = word.value;
}

void RtfDocumentSettings::defaultFont(const RtfWord& word) {
    m_fonts.setDefaultFont(word.param);
}

void RtfDocumentSettings::unicodeSkip(const RtfWord& word) {
    m_unicodeSkip = qBound(0, word.param, 16);
}

void RtfDocumentSettings::margin(const RtfWord& word) {
    // Value picks the side: 0 left, 1 right, 2 top, anything else bottom. Twips are clamped and
    // become points, e.g. \margl1440 gives 72.
    const double points = qBound(0, word.param, RtfWord::kMaxTwips) / 20.0;
    switch (word.value) {
        case 0:
            m_rootFormat.setLeftMargin(points);
            break;
        case 1:
            m_rootFormat.setRightMargin(points);
            break;
        case 2:
            m_rootFormat.setTopMargin(points);
            break;
        default:
            m_rootFormat.setBottomMargin(points);
    }
    m_rootFormatChanged = true;
}

void RtfDocumentSettings::showBackground(const RtfWord& word) {
    m_backgroundShown = word.on();
}
