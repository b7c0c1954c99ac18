// The control words of RTF, by kind. Unknown words are ignored, as RTF asks.
#include <QTextFrame>

#include "formats/RtfParser.h"

namespace {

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
    if (name == "bin") {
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
            if (name == "f")
                m_fontBeingRead = param;
            else if (name == "fcharset")
                m_fonts[m_fontBeingRead].codePage = RtfCodePages::CodePageOfCharset(param);
            else if (name == "cpg")
                m_fonts[m_fontBeingRead].codePage = param;
            return;
        case Destination::ColorTable:
            if (name == "red" || name == "green" || name == "blue") {
                (name == "red"     ? m_red
                 : name == "green" ? m_green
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
            if (name == "u")
                break;
            specialCharacterWord(name);
            return;
    }
    if (name == "u") {
        if (m_skip > 0)
            --m_skip;
        if (!m_options.useUnicode)
            return;
        addChar(QChar(ushort(param < 0 ? param + 65536 : param)));
        m_skip = m_state.unicodeSkip;
        m_skipDepth = int(m_stack.size());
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
        if (name == "result" || name == "shprslt")
            destination = Destination::Text;
        else if (name == "title")
            destination = Destination::Title;
        return true;
    }
    if (outer == Destination::Background) {
        if (name == "sn")
            destination = Destination::ShapeName, m_shapeName.clear();
        else if (name == "sv")
            destination = Destination::ShapeValue, m_shapeValue.clear();
        else if (name != "shp" && name != "shpinst" && name != "sp")
            destination = Destination::Skip;
        return true;
    }
    if (outer == Destination::ListTable) {
        if (name == "leveltext" || name == "levelnumbers" || name == "listname")
            destination = Destination::Skip;
        return false;  // \list and \listlevel open groups that stay in the table
    }
    if (name == "fonttbl")
        destination = Destination::FontTable;
    else if (name == "colortbl")
        destination = Destination::ColorTable, m_colors.clear();
    else if (name == "pict") {
        destination = Destination::Picture;
        m_picture = RtfPicture();
    } else if (name == "fldinst") {
        destination = Destination::FieldInstruction;
    } else if (name == "fldrslt") {
        destination = Destination::Text;
        fieldResultStarts();
    } else if (name == "field") {
        m_fields.push_back({int(m_stack.size()), QString()});
        if (m_fields.size() > 64)
            m_fields.erase(m_fields.begin());
    } else if (name == "bkmkstart") {
        destination = Destination::Bookmark;
        m_bookmarkName.clear();
    } else if (name == "listtext" || name == "pntext") {
        destination = Destination::ListText;
        m_listText.clear();
    } else if (name == "pn") {
        destination = Destination::Numbering;
        m_state.paragraph.numberingStyle = QTextListFormat::ListDecimal;
        m_state.paragraph.numberingLevel = 1;
        m_state.paragraph.numberingStart = 1;
    } else if (name == "listtable") {
        destination = Destination::ListTable;
    } else if (name == "listoverridetable") {
        destination = Destination::ListOverrideTable;
    } else if (name == "background") {
        destination = Destination::Background;
    } else if (name == "shppict") {
        destination = Destination::Text;
        m_shapePictureRead = false;
    } else if (name == "nonshppict") {
        // The picture for readers that know no \shppict: read only when that gave none.
        destination = m_shapePictureRead ? Destination::Skip : Destination::Text;
        m_shapePictureRead = false;
    } else if (name == "object" || name == "shp") {
        destination = Destination::Object;
    } else if (name == "nesttableprops") {
        // Row settings of a nested table, read as text is.
    } else if (name == "info") {
        destination = Destination::Object;  // only its \title is read
    } else if (name == "stylesheet" || name == "header" || name == "footer" || name == "headerl" ||
               name == "headerr" || name == "headerf" || name == "footerl" || name == "footerr" ||
               name == "footerf" || name == "footnote" || name == "annotation" || name == "xe" ||
               name == "tc" || name == "txe" || name == "rxe" || name == "pntxta" ||
               name == "pntxtb" || name == "fldtype" || name == "datafield" || name == "revtbl" ||
               name == "rsidtbl" || name == "generator" || name == "themedata" ||
               name == "colorschememapping" || name == "latentstyles" || name == "datastore" ||
               name == "xmlnstbl" || name == "mmathPr" || name == "pgdsctbl" ||
               name == "listpicture" || name == "bkmkend" || name == "atnid" ||
               name == "atnauthor" || name == "filetbl" || name == "objdata") {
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
    if (name == "plain") {
        const QString href = chars.href;
        chars = RtfCharState();
        chars.href = href;  // \plain inside a hyperlink's result keeps the link
    } else if (name == "f") {
        chars.font = param;
    } else if (name == "fs") {
        chars.halfPoints = hasParam ? qBound(2, param, 3276) : 24;
    } else if (name == "b") {
        chars.bold = on;
    } else if (name == "i") {
        chars.italic = on;
    } else if (name == "strike" || name == "striked") {
        chars.strike = on;
    } else if (name == "v") {
        chars.hidden = on;
    } else if (name == "caps") {
        chars.capitalization = on ? QFont::AllUppercase : QFont::MixedCase;
    } else if (name == "scaps") {
        chars.capitalization = on ? QFont::SmallCaps : QFont::MixedCase;
    } else if (name == "ul" || name == "ulw" || name == "uldb" || name == "ulth" ||
               name == "ulthd" || name == "ulhair") {
        chars.underline = on ? QTextCharFormat::SingleUnderline : QTextCharFormat::NoUnderline;
    } else if (name == "uld" || name == "ulthd") {
        chars.underline = on ? QTextCharFormat::DotLine : QTextCharFormat::NoUnderline;
    } else if (name == "uldash" || name == "ulthdash" || name == "ulldash") {
        chars.underline = on ? QTextCharFormat::DashUnderline : QTextCharFormat::NoUnderline;
    } else if (name == "uldashd" || name == "ulthdashd") {
        chars.underline = on ? QTextCharFormat::DashDotLine : QTextCharFormat::NoUnderline;
    } else if (name == "uldashdd" || name == "ulthdashdd") {
        chars.underline = on ? QTextCharFormat::DashDotDotLine : QTextCharFormat::NoUnderline;
    } else if (name == "ulwave" || name == "ulhwave" || name == "ululdbwave") {
        chars.underline = on ? QTextCharFormat::WaveUnderline : QTextCharFormat::NoUnderline;
    } else if (name == "ulnone") {
        chars.underline = QTextCharFormat::NoUnderline;
    } else if (name == "ulc") {
        chars.underlineColor = param;
    } else if (name == "sub") {
        chars.vertical = on ? QTextCharFormat::AlignSubScript : QTextCharFormat::AlignNormal;
    } else if (name == "super") {
        chars.vertical = on ? QTextCharFormat::AlignSuperScript : QTextCharFormat::AlignNormal;
    } else if (name == "nosupersub") {
        chars.vertical = QTextCharFormat::AlignNormal;
    } else if (name == "up") {
        chars.vertical =
            param > 0 ? QTextCharFormat::AlignSuperScript : QTextCharFormat::AlignNormal;
    } else if (name == "dn") {
        chars.vertical = param > 0 ? QTextCharFormat::AlignSubScript : QTextCharFormat::AlignNormal;
    } else if (name == "cf") {
        chars.color = param;
    } else if (name == "highlight" || name == "cb" || name == "chcbpat") {
        chars.background = param;
    } else {
        return false;
    }
    return true;
}

bool RtfParser::specialCharacterWord(QByteArrayView name) {
    static const struct {
        const char* word;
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
    if (name == "par") {
        endParagraph(paragraph.tableDepth());
    } else if (name == "line") {
        addChar(QChar(QChar::LineSeparator));
    } else if (name == "page") {
        if (!m_paragraph.runs.empty())
            endParagraph(paragraph.tableDepth());
        m_pageBreakPending = true;
    } else if (name == "sect") {
        if (!m_paragraph.runs.empty())
            endParagraph(paragraph.tableDepth());
    } else if (name == "cell" || name == "nestcell") {
        const int depth = name == "cell" ? 1 : qMax(2, paragraph.tableDepth());
        if (!m_paragraph.runs.empty() || !m_listText.isEmpty())
            endParagraph(depth);
        m_tables.endCell(depth);
    } else if (name == "row" || name == "nestrow") {
        const int depth = name == "row" ? 1 : qMax(2, paragraph.tableDepth());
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
    if (name == "pard") {
        paragraph = RtfParagraphState();
    } else if (name == "ql") {
        paragraph.alignment = Qt::AlignLeft;
    } else if (name == "qr") {
        paragraph.alignment = Qt::AlignRight;
    } else if (name == "qc") {
        paragraph.alignment = Qt::AlignHCenter;
    } else if (name == "qj" || name == "qd") {
        paragraph.alignment = Qt::AlignJustify;
    } else if (name == "li" || name == "lin") {
        paragraph.left = twips(param);
    } else if (name == "ri" || name == "rin") {
        paragraph.right = twips(param);
    } else if (name == "fi") {
        paragraph.first = twips(param);
    } else if (name == "sb") {
        paragraph.before = twips(param);
    } else if (name == "sa") {
        paragraph.after = twips(param);
    } else if (name == "sl") {
        paragraph.lineSpacing = twips(param);
    } else if (name == "slmult") {
        paragraph.lineMultiple = param != 0;
    } else if (name == "keep") {
        paragraph.keepTogether = !hasParam || param != 0;
    } else if (name == "keepn") {
        paragraph.keepWithNext = !hasParam || param != 0;
    } else if (name == "pagebb") {
        paragraph.pageBreakBefore = !hasParam || param != 0;
    } else if (name == "intbl") {
        paragraph.inTable = true;
    } else if (name == "itap") {
        paragraph.nesting = qBound(0, param, RtfTableStack::kMaxDepth);
    } else if (name == "ls") {
        paragraph.listOverride = param;
    } else if (name == "ilvl") {
        paragraph.listLevel = qBound(0, param, 8);
    } else if (name == "tqr" || name == "tqc" || name == "tqdec") {
        paragraph.pendingTabType = name == "tqr"   ? QTextOption::RightTab
                                   : name == "tqc" ? QTextOption::CenterTab
                                                   : QTextOption::DelimiterTab;
    } else if (name == "tldot" || name == "tlmdot") {
        paragraph.pendingLeader = QLatin1Char('.');
    } else if (name == "tlhyph") {
        paragraph.pendingLeader = QLatin1Char('-');
    } else if (name == "tlul" || name == "tlth") {
        paragraph.pendingLeader = QLatin1Char('_');
    } else if (name == "tleq") {
        paragraph.pendingLeader = QLatin1Char('=');
    } else if (name == "tx" || name == "tb") {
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
    } else if (name == "pnlvlblt") {
        paragraph.numberingStyle = QTextListFormat::ListDisc;
    } else if (name == "pnlvlbody" || name == "pnlvlcont") {
        if (paragraph.numberingStyle == 0)
            paragraph.numberingStyle = QTextListFormat::ListDecimal;
    } else if (name == "pnlvl") {
        paragraph.numberingLevel = qBound(1, param, 9);
    } else if (name == "pndec") {
        paragraph.numberingStyle = QTextListFormat::ListDecimal;
    } else if (name == "pnlcltr") {
        paragraph.numberingStyle = QTextListFormat::ListLowerAlpha;
    } else if (name == "pnucltr") {
        paragraph.numberingStyle = QTextListFormat::ListUpperAlpha;
    } else if (name == "pnlcrm") {
        paragraph.numberingStyle = QTextListFormat::ListLowerRoman;
    } else if (name == "pnucrm") {
        paragraph.numberingStyle = QTextListFormat::ListUpperRoman;
    } else if (name == "pnstart") {
        paragraph.numberingStart = param;
    } else {
        return false;
    }
    return true;
}

bool RtfParser::tableWord(QByteArrayView name, int param, bool hasParam) {
    Q_UNUSED(hasParam);
    const int depth = qMax(1, m_state.paragraph.tableDepth());
    if (name == "trowd") {
        m_tables.resetRowDef(depth);
        m_cellDef = RtfContent::CellDef();
        m_borderSide = -1;
    } else if (name == "trleft") {
        m_tables.rowDef(depth).left = twips(param);
    } else if (name == "trgaph") {
        m_tables.rowDef(depth).gap = twips(param);
    } else if (name == "cellx") {
        RtfContent::RowDef& row = m_tables.rowDef(depth);
        if (int(row.cells.size()) < RtfTableStack::kMaxCellsPerRow) {
            m_cellDef.right = twips(param);
            row.cells.push_back(m_cellDef);
        }
        m_cellDef = RtfContent::CellDef();
        m_borderSide = -1;
    } else if (name == "clmgf") {
        m_cellDef.mergeFirst = true;
    } else if (name == "clmrg") {
        m_cellDef.mergeNext = true;
    } else if (name == "clvmgf") {
        m_cellDef.verticalMergeFirst = true;
    } else if (name == "clvmrg") {
        m_cellDef.verticalMergeNext = true;
    } else if (name == "clvertalt") {
        m_cellDef.verticalAlignment = QTextCharFormat::AlignTop;
    } else if (name == "clvertalc") {
        m_cellDef.verticalAlignment = QTextCharFormat::AlignMiddle;
    } else if (name == "clvertalb") {
        m_cellDef.verticalAlignment = QTextCharFormat::AlignBottom;
    } else if (name == "clcbpat") {
        m_cellDef.background = color(param);
    } else if (name == "clbrdrl" || name == "clbrdrt" || name == "clbrdrr" || name == "clbrdrb") {
        m_borderSide = name == "clbrdrl" ? 0 : name == "clbrdrt" ? 1 : name == "clbrdrr" ? 2 : 3;
        RtfContent::Border& border = m_cellDef.borders[m_borderSide];
        border = RtfContent::Border();
        border.set = true;
        border.width = 1;
        border.style = QTextFrameFormat::BorderStyle_Solid;
    } else if (name == "brdrt" || name == "brdrb" || name == "brdrl" || name == "brdrr" ||
               name == "brdrbtw" || name == "brdrbar" || name == "box" ||
               name.startsWith("trbrdr") || name.startsWith("chbrdr")) {
        m_borderSide = -1;  // borders this reader does not keep
    } else if (name.startsWith("brdr")) {
        if (m_borderSide < 0)
            return true;
        RtfContent::Border& border = m_cellDef.borders[m_borderSide];
        if (name == "brdrw")
            border.width = qMax(1.0, qBound(0, param, 1440) / 20.0);
        else if (name == "brdrcf")
            border.color = color(param);
        else if (name == "brdrnone" || name == "brdrnil")
            border.style = QTextFrameFormat::BorderStyle_None, border.width = 0;
        else if (name == "brdrdb")
            border.style = QTextFrameFormat::BorderStyle_Double;
        else if (name == "brdrdot")
            border.style = QTextFrameFormat::BorderStyle_Dotted;
        else if (name == "brdrdash" || name == "brdrdashsm")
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
    if (name == "ansicpg") {
        m_codePage = param;
    } else if (name == "mac") {
        m_codePage = 10000;
    } else if (name == "pc") {
        m_codePage = 437;
    } else if (name == "pca") {
        m_codePage = 850;
    } else if (name == "deff") {
        m_defaultFont = param;
    } else if (name == "uc") {
        m_state.unicodeSkip = qBound(0, param, 16);
    } else if (name == "margl" || name == "margr" || name == "margt" || name == "margb") {
        const double points = qBound(0, param, kMaxTwips) / 20.0;
        if (name == "margl")
            m_rootFormat.setLeftMargin(points);
        else if (name == "margr")
            m_rootFormat.setRightMargin(points);
        else if (name == "margt")
            m_rootFormat.setTopMargin(points);
        else
            m_rootFormat.setBottomMargin(points);
        m_rootFormatChanged = true;
    } else if (name == "viewbksp") {
        m_backgroundShown = !hasParam || param != 0;
    } else {
        return false;
    }
    return true;
}

bool RtfParser::pictureWord(QByteArrayView name, int param, const RtfTokenizer::Token& token) {
    Q_UNUSED(token);
    RtfPicture& picture = m_picture;
    if (name == "pngblip")
        picture.kind = RtfPicture::Kind::Png;
    else if (name == "jpegblip")
        picture.kind = RtfPicture::Kind::Jpeg;
    else if (name == "dibitmap")
        picture.kind = RtfPicture::Kind::Dib;
    else if (name == "wbitmap")
        picture.kind = RtfPicture::Kind::Bitmap;
    else if (name == "wmetafile" || name == "emfblip" || name == "macpict" || name == "pmmetafile")
        picture.kind = RtfPicture::Kind::Metafile;
    else if (name == "picw")
        picture.widthPixels = param;
    else if (name == "pich")
        picture.heightPixels = param;
    else if (name == "picwgoal")
        picture.goalWidth = qBound(0, param, kMaxTwips);
    else if (name == "pichgoal")
        picture.goalHeight = qBound(0, param, kMaxTwips);
    else if (name == "picscalex")
        picture.scaleX = param;
    else if (name == "picscaley")
        picture.scaleY = param;
    else if (name == "wbmbitspixel")
        picture.bitsPerPixel = param;
    else if (name == "wbmplanes")
        picture.planes = param;
    else if (name == "wbmwidthbytes")
        picture.bytesPerLine = param;
    else
        return false;
    return true;
}

bool RtfParser::listWord(QByteArrayView name, int param) {
    if (m_state.destination == Destination::ListTable) {
        if (name == "list") {
            if (m_listsBeingRead.size() < 4096)
                m_listsBeingRead.push_back({0, {}});
        } else if (m_listsBeingRead.empty()) {
            return false;
        } else if (name == "listid") {
            m_listsBeingRead.back().first = param;
            m_lists.insert(param, m_listsBeingRead.back().second);
        } else if (name == "listlevel") {
            if (m_listsBeingRead.back().second.size() < 9)
                m_listsBeingRead.back().second.push_back({});
        } else if (m_listsBeingRead.back().second.empty()) {
            return false;
        } else if (name == "levelnfc" || name == "levelnfcn") {
            m_listsBeingRead.back().second.back().numberFormat = param;
        } else if (name == "levelstartat") {
            m_listsBeingRead.back().second.back().start = param;
        } else {
            return false;
        }
        // The list is known under its id as far as read so far.
        if (m_listsBeingRead.back().first != 0)
            m_lists.insert(m_listsBeingRead.back().first, m_listsBeingRead.back().second);
        return true;
    }
    if (name == "listoverride")
        m_overrideList = 0;
    else if (name == "listid")
        m_overrideList = param;
    else if (name == "ls")
        m_listOfOverride.insert(param, m_overrideList);
    else
        return false;
    return true;
}
