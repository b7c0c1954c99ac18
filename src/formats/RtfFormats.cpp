/*
 * Writes RTF control words for Qt character and paragraph formats, asking RtfTables for the index
 * of each font and colour used. WriteChar always writes \f and \fs, then only the properties that
 * differ from plain text. WriteBlock writes only properties that are set or non-zero. A colour
 * whose index comes back as 0 is left out in both.
 */
#include "formats/RtfFormats.h"

#include <QTextBlockFormat>
#include <QTextCharFormat>

#include "documents/ParagraphProperties.h"
#include "formats/RtfOutput.h"
#include "formats/RtfTables.h"

namespace {

// The format's first non-empty family, else the default font's family.
QString familyOf(const QTextCharFormat& format, const QFont& defaultFont) {
    const QStringList families = format.fontFamilies().toStringList();
    if (!families.isEmpty() && !families.first().isEmpty())
        return families.first();
    return defaultFont.family();
}

// Half-points.
int sizeOf(const QTextCharFormat& format, const QFont& defaultFont) {
    // Point size first, then pixel size at 0.75 points per pixel, then the default font; e.g. 16
    // pixels gives 12 points and so 24 half-points, never less than 1.
    double points = format.fontPointSize();
    if (points <= 0 && format.hasProperty(QTextFormat::FontPixelSize))
        points = format.intProperty(QTextFormat::FontPixelSize) * 0.75;
    if (points <= 0)
        points = defaultFont.pointSizeF() > 0 ? defaultFont.pointSizeF()
                                              : defaultFont.pixelSize() * 0.75;
    return qMax(1, qRound(points * 2));
}

const char* underlineOf(const QTextCharFormat& format) {
    switch (format.underlineStyle()) {
        case QTextCharFormat::SingleUnderline:
            return "ul";
        case QTextCharFormat::DashUnderline:
            return "uldash";
        case QTextCharFormat::DotLine:
            return "uld";
        case QTextCharFormat::DashDotLine:
            return "uldashd";
        case QTextCharFormat::DashDotDotLine:
            return "uldashdd";
        case QTextCharFormat::WaveUnderline:
            return "ulwave";
        default:  // none, and the spell checker's marks
            return nullptr;
    }
}

void writeColors(RtfOutput& out, RtfTables& tables, const QTextCharFormat& format) {
    // Index 0 from RtfTables means there is no colour to write.
    if (format.foreground().style() != Qt::NoBrush) {
        const int color = tables.color(format.foreground().color());
        if (color)
            out.control("cf", color);
    }
    if (format.background().style() != Qt::NoBrush) {
        const int color = tables.color(format.background().color());
        // Shading for word processors that take any colour, highlighting for the others.
        if (color) {
            out.control("chshdng", 0);
            out.control("chcbpat", color);
            out.control("highlight", color);
        }
    }
    // An underline colour is written only along with an underline style that has its own word.
    if (format.hasProperty(QTextFormat::TextUnderlineColor) && underlineOf(format)) {
        const int color = tables.color(format.underlineColor());
        if (color)
            out.control("ulc", color);
    }
}

void writeAlignment(RtfOutput& out, Qt::Alignment alignment) {
    // Centre wins over justify and justify over right; anything else, left included, writes \ql.
    if (alignment & Qt::AlignHCenter)
        out.control("qc");
    else if (alignment & Qt::AlignJustify)
        out.control("qj");
    else if (alignment & (Qt::AlignRight | Qt::AlignTrailing))
        out.control("qr");
    else
        out.control("ql");
}

void writeLineSpacing(RtfOutput& out, const QTextBlockFormat& format) {
    const double height = format.lineHeight();
    switch (format.lineHeightType()) {
        case QTextBlockFormat::ProportionalHeight:
            // A proportion of 100% is the default and is left out; with 240 standing for 100%, a
            // height of 150 gives \sl360\slmult1.
            if (height > 0 && qRound(height) != 100) {
                out.control("sl", qRound(240 * height / 100));
                out.control("slmult", 1);
            }
            break;
        case QTextBlockFormat::FixedHeight:
            // Fixed height is written as a negative \sl and minimum height as a positive one, both
            // in twips with \slmult0; e.g. a fixed 20 pixels gives \sl-300.
            out.control("sl", -RtfFormats::Twips(height));
            out.control("slmult", 0);
            break;
        case QTextBlockFormat::MinimumHeight:
            out.control("sl", RtfFormats::Twips(height));
            out.control("slmult", 0);
            break;
        default:
            break;
    }
}

const char* leaderOf(QChar leader) {
    switch (leader.unicode()) {
        case '.':
            return "tldot";
        case '-':
            return "tlhyph";
        case '_':
            return "tlul";
        case '=':
            return "tleq";
        case 0xb7:
            return "tlmdot";
        default:
            return nullptr;
    }
}

// Leader characters are stored in a string parallel to the tab list, one per stop; a missing or
// unmapped character writes no leader. The leader and type words come before the \tx that gives
// each stop's position, and a left tab writes only \tx.
void writeTabs(RtfOutput& out, const QTextBlockFormat& format) {
    const QList<QTextOption::Tab> tabs = format.tabPositions();
    const QString leaders = format.stringProperty(ParagraphProperties::TabLeaders);
    for (qsizetype i = 0; i < tabs.size(); ++i) {
        if (const char* leader = leaderOf(i < leaders.size() ? leaders[i] : QChar()))
            out.control(leader);
        switch (tabs[i].type) {
            case QTextOption::RightTab:
                out.control("tqr");
                break;
            case QTextOption::CenterTab:
                out.control("tqc");
                break;
            case QTextOption::DelimiterTab:
                out.control("tqdec");
                break;
            default:
                break;
        }
        out.control("tx", RtfFormats::Twips(tabs[i].position));
    }
}

}  // namespace

namespace RtfFormats {

void WriteChar(RtfOutput& out, RtfTables& tables, const QTextCharFormat& format,
               const QFont& defaultFont) {
    out.control("f", tables.font(familyOf(format, defaultFont)));
    out.control("fs", sizeOf(format, defaultFont));
    // Bold is written only when a weight is set and is at least DemiBold.
    if (format.hasProperty(QTextFormat::FontWeight) && format.fontWeight() >= QFont::DemiBold)
        out.control("b");
    if (format.fontItalic())
        out.control("i");
    if (const char* underline = underlineOf(format))
        out.control(underline);
    else if (format.fontUnderline() &&
             format.underlineStyle() != QTextCharFormat::SpellCheckUnderline)
        out.control("ul");
    if (format.fontStrikeOut())
        out.control("strike");
    if (format.verticalAlignment() == QTextCharFormat::AlignSubScript)
        out.control("sub");
    else if (format.verticalAlignment() == QTextCharFormat::AlignSuperScript)
        out.control("super");
    if (format.fontCapitalization() == QFont::AllUppercase)
        out.control("caps");
    else if (format.fontCapitalization() == QFont::SmallCaps)
        out.control("scaps");
    // Only absolute letter spacing is written, in twips; percentage spacing is dropped.
    if (format.hasProperty(QTextFormat::FontLetterSpacing) &&
        format.fontLetterSpacingType() == QFont::AbsoluteSpacing && format.fontLetterSpacing() != 0)
        out.control("expndtw", Twips(format.fontLetterSpacing()));
    writeColors(out, tables, format);
}

void WriteBlock(RtfOutput& out, RtfTables& tables, const QTextBlockFormat& format,
                int extraIndent) {
    // Unset, the paragraph starts at its leading edge (the right one in right-to-left text).
    if (format.hasProperty(QTextFormat::BlockAlignment))
        writeAlignment(out, format.alignment());
    if (format.layoutDirection() == Qt::RightToLeft)
        out.control("rtlpar");
    else if (format.hasProperty(QTextFormat::LayoutDirection))
        out.control("ltrpar");
    // extraIndent is already in twips; e.g. a left margin of 20 pixels with extraIndent 360 gives
    // \li660.
    const int left = Twips(format.leftMargin()) + extraIndent;
    if (left)
        out.control("li", left);
    if (format.rightMargin() != 0)
        out.control("ri", Twips(format.rightMargin()));
    if (format.textIndent() != 0)
        out.control("fi", Twips(format.textIndent()));
    if (format.topMargin() != 0)
        out.control("sb", Twips(format.topMargin()));
    if (format.bottomMargin() != 0)
        out.control("sa", Twips(format.bottomMargin()));
    writeLineSpacing(out, format);
    if (format.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore)
        out.control("pagebb");
    if (format.boolProperty(ParagraphProperties::KeepLinesTogether))
        out.control("keep");
    if (format.boolProperty(ParagraphProperties::KeepWithNext))
        out.control("keepn");
    if (format.background().style() != Qt::NoBrush) {
        const int color = tables.color(format.background().color());
        if (color)
            out.control("cbpat", color);
    }
    writeTabs(out, format);
}

}  // namespace RtfFormats
