// The control words of RTF, by kind. Unknown words are ignored, as RTF asks.
#include <QTextFrame>
#include <cstring>

#include "formats/RtfParser.h"

namespace {

// Comparisons with the literal's length known when compiled: words are compared often.
template <size_t N>
bool is(QByteArrayView word, const char (&literal)[N]) {
    return word.size() == qsizetype(N - 1) && memcmp(word.data(), literal, N - 1) == 0;
}

template <size_t N>
bool startsWith(QByteArrayView word, const char (&literal)[N]) {
    return word.size() >= qsizetype(N - 1) && memcmp(word.data(), literal, N - 1) == 0;
}

constexpr int kMaxTwips = 31680 * 4;  // four times the widest paper, 88 inches

int twips(int value) {
    return qBound(-kMaxTwips, value, kMaxTwips);
}

}  // namespace

void RtfParser::word(const RtfTokenizer::Token& token) {
    const QByteArrayView name = token.word;
    const int param = token.param;
    const bool hasParam = token.hasParam;
    const bool first = m_state.firstWord;
    const bool starred = m_state.starred;
    m_state.firstWord = false;
    m_state.starred = false;
    if (is(name, "bin")) {
        // Binary data counts as one character of a \u fallback.
        if (m_skip > 0)
            --m_skip;
        else if (m_state.destination == Destination::Picture)
            m_picture.data.append(token.text.data(), token.text.size());
        return;
    }
    if (first && destinationWord(name, param, hasParam))
        return;
    if (first && starred) {
        // An optional destination this reader does not know: skipped whole.
        m_state.destination = Destination::Skip;
        return;
    }
    switch (m_state.destination) {
        case Destination::Text:
            break;
        case Destination::FontTable:
            if (is(name, "f"))
                m_fontBeingRead = param;
            else if (is(name, "fcharset"))
                m_fonts[m_fontBeingRead].codePage = RtfCodePages::CodePageOfCharset(param);
            else if (is(name, "cpg"))
                m_fonts[m_fontBeingRead].codePage = param;
            return;
        case Destination::ColorTable:
            if (is(name, "red") || is(name, "green") || is(name, "blue")) {
                (is(name, "red")     ? m_red
                 : is(name, "green") ? m_green
                                     : m_blue) = qBound(0, param, 255);
                m_colorSet = true;
            }
            return;
        case Destination::Picture:
            pictureWord(name, param, token);
            return;
        case Destination::ListTable:
        case Destination::ListOverrideTable:
            listWord(name, param);
            return;
        case Destination::Numbering:
            paragraphWord(name, param, hasParam);
            return;
        case Destination::Skip:
        case Destination::Object:
            return;
        default:
            // Text of fields and bookmarks: only characters count.
            if (is(name, "u"))
                break;
            specialCharacterWord(name);
            return;
    }
    if (is(name, "u")) {
        if (m_skip > 0)
            --m_skip;
        if (!m_options.useUnicode)
            return;
        addChar(QChar(ushort(param < 0 ? param + 65536 : param)));
        m_skip = m_state.unicodeSkip;
        m_skipDepth = int(m_stack.size());
        return;
    }
    if (is(name, "chftn")) {
        // The automatic footnote number.
        const int note = openNote();
        if (note >= 0)
            m_noteNumbered[note] = true;
        addText(footnoteMark());
        return;
    }
    if (specialCharacterWord(name) || breakWord(name) || characterWord(name, param, hasParam) ||
        paragraphWord(name, param, hasParam) || tableWord(name, param, hasParam) ||
        documentWord(name, param, hasParam))
        return;
}

bool RtfParser::destinationWord(QByteArrayView name, int param, bool hasParam) {
    Q_UNUSED(hasParam);
    Destination& destination = m_state.destination;
    const Destination outer = destination;
    if (outer == Destination::Skip)
        return true;
    if (outer == Destination::Object) {
        if (is(name, "result") || is(name, "ud")) {
            destination = Destination::Text;
        } else if (is(name, "shprslt")) {
            // A shape's picture for other readers: it repeats the text box already read.
            destination = m_shapeTextRead ? Destination::Skip : Destination::Text;
        } else if (is(name, "shptxt") || is(name, "dptxbx") || is(name, "dptxbxtext")) {
            destination = Destination::Text;
            m_shapeTextRead = true;
            sideTextStarts(SideText::Kind::TextBox);
        } else if (is(name, "title")) {
            destination = Destination::Title;
        }
        return true;
    }
    if (outer == Destination::Background) {
        if (is(name, "sn"))
            destination = Destination::ShapeName, m_shapeName.clear();
        else if (is(name, "sv"))
            destination = Destination::ShapeValue, m_shapeValue.clear();
        else if (!is(name, "shp") && !is(name, "shpinst") && !is(name, "sp"))
            destination = Destination::Skip;
        return true;
    }
    if (outer == Destination::ListTable) {
        if (is(name, "leveltext") || is(name, "levelnumbers") || is(name, "listname"))
            destination = Destination::Skip;
        return false;  // \list and \listlevel open groups that stay in the table
    }
    if (is(name, "fonttbl"))
        destination = Destination::FontTable;
    else if (is(name, "colortbl"))
        destination = Destination::ColorTable, m_colors.clear();
    else if (is(name, "pict")) {
        destination = Destination::Picture;
        m_picture = RtfPicture();
    } else if (is(name, "fldinst")) {
        destination = Destination::FieldInstruction;
    } else if (is(name, "fldrslt")) {
        // A field inside another's instruction only gives that instruction its value.
        if (outer != Destination::FieldInstruction) {
            destination = Destination::Text;
            fieldResultStarts();
        }
    } else if (is(name, "field")) {
        m_fields.push_back({int(m_stack.size()), QString()});
        if (m_fields.size() > 64)
            m_fields.erase(m_fields.begin());
    } else if (is(name, "bkmkstart")) {
        destination = Destination::Bookmark;
        m_bookmarkName.clear();
    } else if (is(name, "listtext") || is(name, "pntext")) {
        destination = Destination::ListText;
        m_listText.clear();
    } else if (is(name, "pn")) {
        destination = Destination::Numbering;
        m_state.paragraph.numberingStyle = QTextListFormat::ListDecimal;
        m_state.paragraph.numberingLevel = 1;
        m_state.paragraph.numberingStart = 1;
    } else if (is(name, "listtable")) {
        destination = Destination::ListTable;
    } else if (is(name, "listoverridetable")) {
        destination = Destination::ListOverrideTable;
    } else if (is(name, "background")) {
        destination = Destination::Background;
    } else if (is(name, "shppict")) {
        destination = Destination::Text;
        m_shapePictureRead = false;
    } else if (is(name, "nonshppict")) {
        // The picture for readers that know no \shppict: read only when that gave none.
        destination = m_shapePictureRead ? Destination::Skip : Destination::Text;
        m_shapePictureRead = false;
    } else if (is(name, "object")) {
        destination = Destination::Object;
    } else if (is(name, "shp") || is(name, "shpgrp") || is(name, "do")) {
        // A shape (or a drawing object): only its text box and, failing that, its result.
        destination = Destination::Object;
        m_shapeTextRead = false;
    } else if (is(name, "footnote")) {
        destination = Destination::Text;
        sideTextStarts(SideText::Kind::Footnote);
    } else if (is(name, "upr")) {
        // Text twice, in the code page and in Unicode (\ud): the mode picks one.
        if (m_options.useUnicode)
            destination = Destination::Object;
    } else if (is(name, "ud")) {
        if (!m_options.useUnicode)
            destination = Destination::Skip;
    } else if (is(name, "nesttableprops")) {
        // Row settings of a nested table, read as text is.
    } else if (is(name, "nonesttables")) {
        // Text for readers that know no nested tables; this one reads the tables themselves.
        destination = Destination::Skip;
    } else if (is(name, "info")) {
        destination = Destination::Object;  // only its \title is read
    } else if (is(name, "stylesheet") || is(name, "header") || is(name, "footer") ||
               is(name, "headerl") || is(name, "headerr") || is(name, "headerf") ||
               is(name, "footerl") || is(name, "footerr") || is(name, "footerf") ||
               is(name, "annotation") || is(name, "xe") || is(name, "tc") || is(name, "txe") ||
               is(name, "rxe") || is(name, "pntxta") || is(name, "pntxtb") || is(name, "fldtype") ||
               is(name, "datafield") || is(name, "revtbl") || is(name, "rsidtbl") ||
               is(name, "generator") || is(name, "themedata") || is(name, "colorschememapping") ||
               is(name, "latentstyles") || is(name, "datastore") || is(name, "xmlnstbl") ||
               is(name, "mmathPr") || is(name, "pgdsctbl") || is(name, "listpicture") ||
               is(name, "bkmkend") || is(name, "atnid") || is(name, "atnauthor") ||
               is(name, "filetbl") || is(name, "objdata")) {
        destination = Destination::Skip;
    } else {
        return false;
    }
    Q_UNUSED(param);
    return true;
}

bool RtfParser::characterWord(QByteArrayView name, int param, bool hasParam) {
    RtfCharState& chars = m_state.chars;
    const bool on = !hasParam || param != 0;
    if (is(name, "plain")) {
        const QString href = chars.href;
        chars = RtfCharState();
        chars.href = href;  // \plain inside a hyperlink's result keeps the link
    } else if (is(name, "f")) {
        chars.font = param;
    } else if (is(name, "fs")) {
        chars.halfPoints = hasParam ? qBound(2, param, 3276) : 24;
    } else if (is(name, "b")) {
        chars.bold = on;
    } else if (is(name, "i")) {
        chars.italic = on;
    } else if (is(name, "strike") || is(name, "striked")) {
        chars.strike = on;
    } else if (is(name, "v")) {
        chars.hidden = on;
    } else if (is(name, "caps")) {
        chars.capitalization = on ? QFont::AllUppercase : QFont::MixedCase;
    } else if (is(name, "scaps")) {
        chars.capitalization = on ? QFont::SmallCaps : QFont::MixedCase;
    } else if (is(name, "ul") || is(name, "ulw") || is(name, "uldb") || is(name, "ulth") ||
               is(name, "ulthd") || is(name, "ulhair")) {
        chars.underline = on ? QTextCharFormat::SingleUnderline : QTextCharFormat::NoUnderline;
    } else if (is(name, "uld") || is(name, "ulthd")) {
        chars.underline = on ? QTextCharFormat::DotLine : QTextCharFormat::NoUnderline;
    } else if (is(name, "uldash") || is(name, "ulthdash") || is(name, "ulldash")) {
        chars.underline = on ? QTextCharFormat::DashUnderline : QTextCharFormat::NoUnderline;
    } else if (is(name, "uldashd") || is(name, "ulthdashd")) {
        chars.underline = on ? QTextCharFormat::DashDotLine : QTextCharFormat::NoUnderline;
    } else if (is(name, "uldashdd") || is(name, "ulthdashdd")) {
        chars.underline = on ? QTextCharFormat::DashDotDotLine : QTextCharFormat::NoUnderline;
    } else if (is(name, "ulwave") || is(name, "ulhwave") || is(name, "ululdbwave")) {
        chars.underline = on ? QTextCharFormat::WaveUnderline : QTextCharFormat::NoUnderline;
    } else if (is(name, "ulnone")) {
        chars.underline = QTextCharFormat::NoUnderline;
    } else if (is(name, "ulc")) {
        chars.underlineColor = param;
    } else if (is(name, "sub")) {
        chars.vertical = on ? QTextCharFormat::AlignSubScript : QTextCharFormat::AlignNormal;
    } else if (is(name, "super")) {
        chars.vertical = on ? QTextCharFormat::AlignSuperScript : QTextCharFormat::AlignNormal;
    } else if (is(name, "nosupersub")) {
        chars.vertical = QTextCharFormat::AlignNormal;
    } else if (is(name, "up")) {
        chars.vertical =
            param > 0 ? QTextCharFormat::AlignSuperScript : QTextCharFormat::AlignNormal;
    } else if (is(name, "dn")) {
        chars.vertical = param > 0 ? QTextCharFormat::AlignSubScript : QTextCharFormat::AlignNormal;
    } else if (is(name, "cf")) {
        chars.color = param;
    } else if (is(name, "highlight") || is(name, "cb") || is(name, "chcbpat")) {
        chars.background = param;
    } else {
        return false;
    }
    return true;
}

bool RtfParser::specialCharacterWord(QByteArrayView name) {
    static const struct {
        QByteArrayView word;  // lengths counted once
        char16_t character;
    } kCharacters[] = {
        {"tab", u'\t'},      {"emdash", 0x2014},  {"endash", 0x2013},    {"bullet", 0x2022},
        {"lquote", 0x2018},  {"rquote", 0x2019},  {"ldblquote", 0x201C}, {"rdblquote", 0x201D},
        {"emspace", 0x2003}, {"enspace", 0x2002}, {"qmspace", 0x2005},   {"zwj", 0x200D},
        {"zwnj", 0x200C},    {"zwbo", 0x200B},    {"zwnbo", 0xFEFF},     {"ltrmark", 0x200E},
        {"rtlmark", 0x200F},
    };
    for (const auto& entry : kCharacters)
        if (name == entry.word) {
            addChar(QChar(entry.character));
            return true;
        }
    return false;
}

bool RtfParser::breakWord(QByteArrayView name) {
    RtfParagraphState& paragraph = m_state.paragraph;
    if (is(name, "par")) {
        endParagraph(paragraph.tableDepth());
    } else if (is(name, "line")) {
        addChar(QChar(QChar::LineSeparator));
    } else if (is(name, "page")) {
        if (!m_paragraph.runs.empty())
            endParagraph(paragraph.tableDepth());
        m_pageBreakPending = true;
    } else if (is(name, "sect")) {
        if (!m_paragraph.runs.empty())
            endParagraph(paragraph.tableDepth());
    } else if (!m_sideTexts.empty() && (is(name, "cell") || is(name, "nestcell") ||
                                        is(name, "row") || is(name, "nestrow"))) {
        // A table in a footnote or text box is read as its paragraphs.
        if (!m_paragraph.runs.empty() || !m_listText.isEmpty())
            endParagraph(paragraph.tableDepth());
    } else if (is(name, "cell") || is(name, "nestcell")) {
        const int depth = is(name, "cell") ? 1 : qMax(2, paragraph.tableDepth());
        if (!m_paragraph.runs.empty() || !m_listText.isEmpty())
            endParagraph(depth);
        m_tables.endCell(depth);
    } else if (is(name, "row") || is(name, "nestrow")) {
        const int depth = is(name, "row") ? 1 : qMax(2, paragraph.tableDepth());
        if (!m_paragraph.runs.empty())
            endParagraph(depth);
        m_tables.endRow(depth);
    } else {
        return false;
    }
    return true;
}

bool RtfParser::paragraphWord(QByteArrayView name, int param, bool hasParam) {
    RtfParagraphState& paragraph = m_state.paragraph;
    if (is(name, "pard")) {
        paragraph = RtfParagraphState();
    } else if (is(name, "ql")) {
        paragraph.alignment = Qt::AlignLeft;
    } else if (is(name, "qr")) {
        paragraph.alignment = Qt::AlignRight;
    } else if (is(name, "qc")) {
        paragraph.alignment = Qt::AlignHCenter;
    } else if (is(name, "qj") || is(name, "qd")) {
        paragraph.alignment = Qt::AlignJustify;
    } else if (is(name, "li") || is(name, "lin")) {
        paragraph.left = twips(param);
    } else if (is(name, "ri") || is(name, "rin")) {
        paragraph.right = twips(param);
    } else if (is(name, "fi")) {
        paragraph.first = twips(param);
    } else if (is(name, "sb")) {
        paragraph.before = twips(param);
    } else if (is(name, "sa")) {
        paragraph.after = twips(param);
    } else if (is(name, "sl")) {
        paragraph.lineSpacing = twips(param);
    } else if (is(name, "slmult")) {
        paragraph.lineMultiple = param != 0;
    } else if (is(name, "keep")) {
        paragraph.keepTogether = !hasParam || param != 0;
    } else if (is(name, "keepn")) {
        paragraph.keepWithNext = !hasParam || param != 0;
    } else if (is(name, "pagebb")) {
        paragraph.pageBreakBefore = !hasParam || param != 0;
    } else if (is(name, "intbl")) {
        paragraph.inTable = true;
    } else if (is(name, "itap")) {
        paragraph.nesting = qBound(0, param, RtfTableStack::kMaxDepth);
    } else if (is(name, "ls")) {
        paragraph.listOverride = param;
    } else if (is(name, "ilvl")) {
        paragraph.listLevel = qBound(0, param, 8);
    } else if (is(name, "tqr") || is(name, "tqc") || is(name, "tqdec")) {
        paragraph.pendingTabType = is(name, "tqr")   ? QTextOption::RightTab
                                   : is(name, "tqc") ? QTextOption::CenterTab
                                                     : QTextOption::DelimiterTab;
    } else if (is(name, "tldot") || is(name, "tlmdot")) {
        paragraph.pendingLeader = QLatin1Char('.');
    } else if (is(name, "tlhyph")) {
        paragraph.pendingLeader = QLatin1Char('-');
    } else if (is(name, "tlul") || is(name, "tlth")) {
        paragraph.pendingLeader = QLatin1Char('_');
    } else if (is(name, "tleq")) {
        paragraph.pendingLeader = QLatin1Char('=');
    } else if (is(name, "tx") || is(name, "tb")) {
        if (paragraph.tabs.size() < 64) {
            QTextOption::Tab tab;
            tab.position = twips(param) / 20.0;
            tab.type = QTextOption::TabType(paragraph.pendingTabType);
            if (tab.type == QTextOption::DelimiterTab)
                tab.delimiter = QLatin1Char('.');
            paragraph.tabs.append(tab);
            paragraph.tabLeaders += paragraph.pendingLeader;
        }
        paragraph.pendingTabType = QTextOption::LeftTab;
        paragraph.pendingLeader = QLatin1Char(' ');
    } else if (is(name, "pnlvlblt")) {
        paragraph.numberingStyle = QTextListFormat::ListDisc;
    } else if (is(name, "pnlvlbody") || is(name, "pnlvlcont")) {
        if (paragraph.numberingStyle == 0)
            paragraph.numberingStyle = QTextListFormat::ListDecimal;
    } else if (is(name, "pnlvl")) {
        paragraph.numberingLevel = qBound(1, param, 9);
    } else if (is(name, "pndec")) {
        paragraph.numberingStyle = QTextListFormat::ListDecimal;
    } else if (is(name, "pnlcltr")) {
        paragraph.numberingStyle = QTextListFormat::ListLowerAlpha;
    } else if (is(name, "pnucltr")) {
        paragraph.numberingStyle = QTextListFormat::ListUpperAlpha;
    } else if (is(name, "pnlcrm")) {
        paragraph.numberingStyle = QTextListFormat::ListLowerRoman;
    } else if (is(name, "pnucrm")) {
        paragraph.numberingStyle = QTextListFormat::ListUpperRoman;
    } else if (is(name, "pnstart")) {
        paragraph.numberingStart = param;
    } else {
        return false;
    }
    return true;
}

bool RtfParser::tableWord(QByteArrayView name, int param, bool hasParam) {
    Q_UNUSED(hasParam);
    if (!m_sideTexts.empty())
        return false;  // a footnote's or text box's table must not change the page's
    const int depth = qMax(1, m_state.paragraph.tableDepth());
    if (is(name, "trowd")) {
        m_tables.resetRowDef(depth);
        m_cellDef = RtfContent::CellDef();
        m_borderSide = -1;
    } else if (is(name, "trleft")) {
        m_tables.rowDef(depth).left = twips(param);
    } else if (is(name, "trgaph")) {
        m_tables.rowDef(depth).gap = twips(param);
    } else if (is(name, "cellx")) {
        RtfContent::RowDef& row = m_tables.rowDef(depth);
        if (int(row.cells.size()) < RtfTableStack::kMaxCellsPerRow) {
            m_cellDef.right = twips(param);
            row.cells.push_back(m_cellDef);
        }
        m_cellDef = RtfContent::CellDef();
        m_borderSide = -1;
    } else if (is(name, "clmgf")) {
        m_cellDef.mergeFirst = true;
    } else if (is(name, "clmrg")) {
        m_cellDef.mergeNext = true;
    } else if (is(name, "clvmgf")) {
        m_cellDef.verticalMergeFirst = true;
    } else if (is(name, "clvmrg")) {
        m_cellDef.verticalMergeNext = true;
    } else if (is(name, "clvertalt")) {
        m_cellDef.verticalAlignment = QTextCharFormat::AlignTop;
    } else if (is(name, "clvertalc")) {
        m_cellDef.verticalAlignment = QTextCharFormat::AlignMiddle;
    } else if (is(name, "clvertalb")) {
        m_cellDef.verticalAlignment = QTextCharFormat::AlignBottom;
    } else if (is(name, "clcbpat")) {
        m_cellDef.background = color(param);
    } else if (is(name, "clbrdrl") || is(name, "clbrdrt") || is(name, "clbrdrr") ||
               is(name, "clbrdrb")) {
        m_borderSide = is(name, "clbrdrl")   ? 0
                       : is(name, "clbrdrt") ? 1
                       : is(name, "clbrdrr") ? 2
                                             : 3;
        RtfContent::Border& border = m_cellDef.borders[m_borderSide];
        border = RtfContent::Border();
        border.set = true;
        border.width = 1;
        border.style = QTextFrameFormat::BorderStyle_Solid;
    } else if (is(name, "brdrt") || is(name, "brdrb") || is(name, "brdrl") || is(name, "brdrr") ||
               is(name, "brdrbtw") || is(name, "brdrbar") || is(name, "box") ||
               startsWith(name, "trbrdr") || startsWith(name, "chbrdr")) {
        m_borderSide = -1;  // borders this reader does not keep
    } else if (startsWith(name, "brdr")) {
        if (m_borderSide < 0)
            return true;
        RtfContent::Border& border = m_cellDef.borders[m_borderSide];
        if (is(name, "brdrw"))
            border.width = qMax(1.0, qBound(0, param, 1440) / 20.0);
        else if (is(name, "brdrcf"))
            border.color = color(param);
        else if (is(name, "brdrnone") || is(name, "brdrnil"))
            border.style = QTextFrameFormat::BorderStyle_None, border.width = 0;
        else if (is(name, "brdrdb"))
            border.style = QTextFrameFormat::BorderStyle_Double;
        else if (is(name, "brdrdot"))
            border.style = QTextFrameFormat::BorderStyle_Dotted;
        else if (is(name, "brdrdash") || is(name, "brdrdashsm"))
            border.style = QTextFrameFormat::BorderStyle_Dashed;
        else
            border.style = QTextFrameFormat::BorderStyle_Solid;
    } else {
        return false;
    }
    return true;
}

bool RtfParser::documentWord(QByteArrayView name, int param, bool hasParam) {
    Q_UNUSED(hasParam);
    if (is(name, "ansicpg")) {
        m_codePage = param;
    } else if (is(name, "mac")) {
        m_codePage = 10000;
    } else if (is(name, "pc")) {
        m_codePage = 437;
    } else if (is(name, "pca")) {
        m_codePage = 850;
    } else if (is(name, "deff")) {
        m_defaultFont = param;
    } else if (is(name, "uc")) {
        m_state.unicodeSkip = qBound(0, param, 16);
    } else if (is(name, "margl") || is(name, "margr") || is(name, "margt") || is(name, "margb")) {
        const double points = qBound(0, param, kMaxTwips) / 20.0;
        if (is(name, "margl"))
            m_rootFormat.setLeftMargin(points);
        else if (is(name, "margr"))
            m_rootFormat.setRightMargin(points);
        else if (is(name, "margt"))
            m_rootFormat.setTopMargin(points);
        else
            m_rootFormat.setBottomMargin(points);
        m_rootFormatChanged = true;
    } else if (is(name, "viewbksp")) {
        m_backgroundShown = !hasParam || param != 0;
    } else {
        return false;
    }
    return true;
}

bool RtfParser::pictureWord(QByteArrayView name, int param, const RtfTokenizer::Token& token) {
    Q_UNUSED(token);
    RtfPicture& picture = m_picture;
    if (is(name, "pngblip"))
        picture.kind = RtfPicture::Kind::Png;
    else if (is(name, "jpegblip"))
        picture.kind = RtfPicture::Kind::Jpeg;
    else if (is(name, "dibitmap"))
        picture.kind = RtfPicture::Kind::Dib;
    else if (is(name, "wbitmap"))
        picture.kind = RtfPicture::Kind::Bitmap;
    else if (is(name, "wmetafile") || is(name, "emfblip") || is(name, "macpict") ||
             is(name, "pmmetafile"))
        picture.kind = RtfPicture::Kind::Metafile;
    else if (is(name, "picw"))
        picture.widthPixels = param;
    else if (is(name, "pich"))
        picture.heightPixels = param;
    else if (is(name, "picwgoal"))
        picture.goalWidth = qBound(0, param, kMaxTwips);
    else if (is(name, "pichgoal"))
        picture.goalHeight = qBound(0, param, kMaxTwips);
    else if (is(name, "picscalex"))
        picture.scaleX = param;
    else if (is(name, "picscaley"))
        picture.scaleY = param;
    else if (is(name, "wbmbitspixel"))
        picture.bitsPerPixel = param;
    else if (is(name, "wbmplanes"))
        picture.planes = param;
    else if (is(name, "wbmwidthbytes"))
        picture.bytesPerLine = param;
    else
        return false;
    return true;
}

bool RtfParser::listWord(QByteArrayView name, int param) {
    if (m_state.destination == Destination::ListTable) {
        if (is(name, "list")) {
            if (m_listsBeingRead.size() < 4096)
                m_listsBeingRead.push_back({0, {}});
        } else if (m_listsBeingRead.empty()) {
            return false;
        } else if (is(name, "listid")) {
            m_listsBeingRead.back().first = param;
            m_lists.insert(param, m_listsBeingRead.back().second);
        } else if (is(name, "listlevel")) {
            if (m_listsBeingRead.back().second.size() < 9)
                m_listsBeingRead.back().second.push_back({});
        } else if (m_listsBeingRead.back().second.empty()) {
            return false;
        } else if (is(name, "levelnfc") || is(name, "levelnfcn")) {
            m_listsBeingRead.back().second.back().numberFormat = param;
        } else if (is(name, "levelstartat")) {
            m_listsBeingRead.back().second.back().start = param;
        } else {
            return false;
        }
        // The list is known under its id as far as read so far.
        if (m_listsBeingRead.back().first != 0)
            m_lists.insert(m_listsBeingRead.back().first, m_listsBeingRead.back().second);
        return true;
    }
    if (is(name, "listoverride"))
        m_overrideList = 0;
    else if (is(name, "listid"))
        m_overrideList = param;
    else if (is(name, "ls"))
        m_listOfOverride.insert(param, m_overrideList);
    else
        return false;
    return true;
}
