#pragma once

#include <QColor>
#include <QTextFrameFormat>

#include "formats/RtfKeywords.h"

class QTextDocument;
class RtfFontTable;

// The words that set the whole document: its code page, default font, page margins, whether
// its background shows, and how many fallback characters follow a \u in the current group.
class RtfDocumentSettings : public RtfWordHandlers {
public:
    // unicodeSkip: the current group's \uc; rootFormat: the document's frame format as it was.
    RtfDocumentSettings(int& unicodeSkip, RtfFontTable& fonts, const QTextFrameFormat& rootFormat);

    int codePage() const { return m_codePage; }
    // Gives doc the margins read and the background colour, unless \viewbksp0 hid it.
    void writeTo(QTextDocument& doc, const QColor& background) const;

    void codePage(const RtfWord& word);        // \ansicpg
    void namedCodePage(const RtfWord& word);   // \mac, \pc, \pca: value the code page
    void defaultFont(const RtfWord& word);     // \deff
    void unicodeSkip(const RtfWord& word);     // \uc
    void margin(const RtfWord& word);          // \margl, ...: value the side
    void showBackground(const RtfWord& word);  // \viewbksp

private:
    int& m_unicodeSkip;
    RtfFontTable& m_fonts;
    int m_codePage = 1252;
    QTextFrameFormat m_rootFormat;
    bool m_rootFormatChanged = false;
    bool m_backgroundShown = true;
};
