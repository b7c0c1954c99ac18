// The control words of RTF the reader knows, by what they do. RtfParser::word says where each
// group of words counts.
#include "formats/RtfKeywords.h"

#include <QTextFrameFormat>
#include <QTextListFormat>
#include <algorithm>
#include <array>

#include "formats/RtfParser.h"

std::vector<RtfKeyword> RtfKeywords::Table() {
    using G = RtfWordGroup;
    using D = RtfParser::Destination;
    using P = RtfParser;
    using C = RtfCharacterFormats;
    using F = RtfParagraphFormats;
    using T = RtfTableWords;
    using L = RtfListTable;
    using Pict = RtfPictureWords;
    using Doc = RtfDocumentSettings;
    // Destinations are kept as plain ints in the entry's value field, so one shared open handler
    // can carry which destination a word opens, the same way other entries carry an alignment or a
    // character.
    const auto to = [](D destination) { return int(destination); };
    // Entries that only switch to a destination share this handler and differ by value alone.
    // Words that need more work when their group opens, such as \pict, \field or \footnote, name
    // their own handler instead.
    const auto open = RtfHandler(&P::openDestination);
    // Keep these value conventions when adding entries. Colour components are 0 red, 1 green, 2
    // blue. Cell borders are 0 left, 1 top, 2 right, 3 bottom, while margins are 0 left, 1 right,
    // 2 top, 3 bottom. \cell and \row pass 0, and their nested forms pass 1. Entries without a
    // value get 0. A word must not appear twice in one group: In returns the first match, so a
    // second entry would never be reached.
    return {
        // Binary data: one character of a \u fallback, or a picture's bytes.
        {"bin", G::Binary, RtfHandler(&P::binary)},

        // Destinations, as the first word of a group.
        {"fonttbl", G::Destination, open, to(D::FontTable)},
        {"colortbl", G::Destination, RtfHandler(&P::openColorTable)},
        {"pict", G::Destination, RtfHandler(&P::openPicture)},
        {"fldinst", G::Destination, open, to(D::FieldInstruction)},
        {"fldrslt", G::Destination, RtfHandler(&P::openFieldResult)},
        {"field", G::Destination, RtfHandler(&P::openField)},
        {"bkmkstart", G::Destination, RtfHandler(&P::openBookmark)},
        {"listtext", G::Destination, RtfHandler(&P::openListText)},
        {"pntext", G::Destination, RtfHandler(&P::openListText)},
        {"pn", G::Destination, RtfHandler(&P::openNumbering)},
        {"listtable", G::Destination, open, to(D::ListTable)},
        {"listoverridetable", G::Destination, open, to(D::ListOverrideTable)},
        {"background", G::Destination, open, to(D::Background)},
        {"shppict", G::Destination, RtfHandler(&P::openShapePicture)},
        {"nonshppict", G::Destination, RtfHandler(&P::openNonShapePicture)},
        {"object", G::Destination, open, to(D::Object)},
        {"shp", G::Destination, RtfHandler(&P::openShape)},
        {"shpgrp", G::Destination, RtfHandler(&P::openShape)},
        {"do", G::Destination, RtfHandler(&P::openShape)},
        {"footnote", G::Destination, RtfHandler(&P::openFootnote)},
        {"upr", G::Destination, RtfHandler(&P::openUnicodeAlternatives)},
        {"ud", G::Destination, RtfHandler(&P::openUnicodeText)},
        // Row settings of a nested table, read as text is.
        {"nesttableprops", G::Destination, RtfHandler(&P::keepDestination)},
        // Text for readers that know no nested tables; this one reads the tables themselves.
        {"nonesttables", G::Destination, open, to(D::Skip)},
        {"info", G::Destination, open, to(D::Object)},  // only its \title is read
        // Destinations whose text is not part of the document.
        {"stylesheet", G::Destination, open, to(D::Skip)},
        {"header", G::Destination, open, to(D::Skip)},
        {"footer", G::Destination, open, to(D::Skip)},
        {"headerl", G::Destination, open, to(D::Skip)},
        {"headerr", G::Destination, open, to(D::Skip)},
        {"headerf", G::Destination, open, to(D::Skip)},
        {"footerl", G::Destination, open, to(D::Skip)},
        {"footerr", G::Destination, open, to(D::Skip)},
        {"footerf", G::Destination, open, to(D::Skip)},
        {"annotation", G::Destination, open, to(D::Skip)},
        {"xe", G::Destination, open, to(D::Skip)},
        {"tc", G::Destination, open, to(D::Skip)},
        {"txe", G::Destination, open, to(D::Skip)},
        {"rxe", G::Destination, open, to(D::Skip)},
        {"pntxta", G::Destination, open, to(D::Skip)},
        {"pntxtb", G::Destination, open, to(D::Skip)},
        {"fldtype", G::Destination, open, to(D::Skip)},
        {"datafield", G::Destination, open, to(D::Skip)},
        {"revtbl", G::Destination, open, to(D::Skip)},
        {"rsidtbl", G::Destination, open, to(D::Skip)},
        {"generator", G::Destination, open, to(D::Skip)},
        {"themedata", G::Destination, open, to(D::Skip)},
        {"colorschememapping", G::Destination, open, to(D::Skip)},
        {"latentstyles", G::Destination, open, to(D::Skip)},
        {"datastore", G::Destination, open, to(D::Skip)},
        {"xmlnstbl", G::Destination, open, to(D::Skip)},
        {"mmathPr", G::Destination, open, to(D::Skip)},
        {"pgdsctbl", G::Destination, open, to(D::Skip)},
        {"listpicture", G::Destination, open, to(D::Skip)},
        {"bkmkend", G::Destination, open, to(D::Skip)},
        {"atnid", G::Destination, open, to(D::Skip)},
        {"atnauthor", G::Destination, open, to(D::Skip)},
        {"filetbl", G::Destination, open, to(D::Skip)},
        {"objdata", G::Destination, open, to(D::Skip)},

        // The parts of an object or shape that are read.
        {"result", G::ObjectPart, open, to(D::Text)},
        {"ud", G::ObjectPart, open, to(D::Text)},
        {"shprslt", G::ObjectPart, RtfHandler(&P::openShapeResult)},
        {"shptxt", G::ObjectPart, RtfHandler(&P::openTextBox)},
        {"dptxbx", G::ObjectPart, RtfHandler(&P::openTextBox)},
        {"dptxbxtext", G::ObjectPart, RtfHandler(&P::openTextBox)},
        {"title", G::ObjectPart, open, to(D::Title)},

        // The background shape: its properties' names and values; any other part is skipped.
        {"sn", G::BackgroundPart, RtfHandler(&P::openShapeName)},
        {"sv", G::BackgroundPart, RtfHandler(&P::openShapeValue)},
        {"shp", G::BackgroundPart, RtfHandler(&P::keepDestination)},
        {"shpinst", G::BackgroundPart, RtfHandler(&P::keepDestination)},
        {"sp", G::BackgroundPart, RtfHandler(&P::keepDestination)},

        // Parts of the list table that are skipped; \list and \listlevel groups stay in it.
        {"leveltext", G::ListTablePart, open, to(D::Skip)},
        {"levelnumbers", G::ListTablePart, open, to(D::Skip)},
        {"listname", G::ListTablePart, open, to(D::Skip)},

        // The font table.
        {"f", G::FontTable, RtfHandler(&RtfFontTable::font)},
        {"fcharset", G::FontTable, RtfHandler(&RtfFontTable::charset)},
        {"cpg", G::FontTable, RtfHandler(&RtfFontTable::codePage)},

        // The colour table.
        {"red", G::ColorTable, RtfHandler(&RtfColorTable::component), 0},
        {"green", G::ColorTable, RtfHandler(&RtfColorTable::component), 1},
        {"blue", G::ColorTable, RtfHandler(&RtfColorTable::component), 2},

        // Pictures.
        {"pngblip", G::Picture, RtfHandler(&Pict::kind), int(RtfPicture::Kind::Png)},
        {"jpegblip", G::Picture, RtfHandler(&Pict::kind), int(RtfPicture::Kind::Jpeg)},
        {"dibitmap", G::Picture, RtfHandler(&Pict::kind), int(RtfPicture::Kind::Dib)},
        {"wbitmap", G::Picture, RtfHandler(&Pict::kind), int(RtfPicture::Kind::Bitmap)},
        {"wmetafile", G::Picture, RtfHandler(&Pict::kind), int(RtfPicture::Kind::Metafile)},
        {"emfblip", G::Picture, RtfHandler(&Pict::kind), int(RtfPicture::Kind::Metafile)},
        {"macpict", G::Picture, RtfHandler(&Pict::kind), int(RtfPicture::Kind::Metafile)},
        {"pmmetafile", G::Picture, RtfHandler(&Pict::kind), int(RtfPicture::Kind::Metafile)},
        {"picw", G::Picture, RtfHandler(&Pict::width)},
        {"pich", G::Picture, RtfHandler(&Pict::height)},
        {"picwgoal", G::Picture, RtfHandler(&Pict::goalWidth)},
        {"pichgoal", G::Picture, RtfHandler(&Pict::goalHeight)},
        {"picscalex", G::Picture, RtfHandler(&Pict::scaleX)},
        {"picscaley", G::Picture, RtfHandler(&Pict::scaleY)},
        {"wbmbitspixel", G::Picture, RtfHandler(&Pict::bitsPerPixel)},
        {"wbmplanes", G::Picture, RtfHandler(&Pict::planes)},
        {"wbmwidthbytes", G::Picture, RtfHandler(&Pict::bytesPerLine)},

        // The list table and the list override table.
        {"list", G::ListTable, RtfHandler(&L::list)},
        {"listid", G::ListTable, RtfHandler(&L::listId)},
        {"listlevel", G::ListTable, RtfHandler(&L::level)},
        {"levelnfc", G::ListTable, RtfHandler(&L::levelFormat)},
        {"levelnfcn", G::ListTable, RtfHandler(&L::levelFormat)},
        {"levelstartat", G::ListTable, RtfHandler(&L::levelStart)},
        {"listoverride", G::ListOverrideTable, RtfHandler(&L::overrideStart)},
        {"listid", G::ListOverrideTable, RtfHandler(&L::overrideListId)},
        {"ls", G::ListOverrideTable, RtfHandler(&L::overrideNumber)},

        // Characters.
        {"u", G::Character, RtfHandler(&P::unicodeCharacter)},
        {"tab", G::Character, RtfHandler(&P::character), u'\t'},
        {"emdash", G::Character, RtfHandler(&P::character), 0x2014},
        {"endash", G::Character, RtfHandler(&P::character), 0x2013},
        {"bullet", G::Character, RtfHandler(&P::character), 0x2022},
        {"lquote", G::Character, RtfHandler(&P::character), 0x2018},
        {"rquote", G::Character, RtfHandler(&P::character), 0x2019},
        {"ldblquote", G::Character, RtfHandler(&P::character), 0x201C},
        {"rdblquote", G::Character, RtfHandler(&P::character), 0x201D},
        {"emspace", G::Character, RtfHandler(&P::character), 0x2003},
        {"enspace", G::Character, RtfHandler(&P::character), 0x2002},
        {"qmspace", G::Character, RtfHandler(&P::character), 0x2005},
        {"zwj", G::Character, RtfHandler(&P::character), 0x200D},
        {"zwnj", G::Character, RtfHandler(&P::character), 0x200C},
        {"zwbo", G::Character, RtfHandler(&P::character), 0x200B},
        {"zwnbo", G::Character, RtfHandler(&P::character), 0xFEFF},
        {"ltrmark", G::Character, RtfHandler(&P::character), 0x200E},
        {"rtlmark", G::Character, RtfHandler(&P::character), 0x200F},

        // Breaks, and the footnote's number.
        {"par", G::Break, RtfHandler(&P::paragraphEnd)},
        {"line", G::Break, RtfHandler(&P::lineBreak)},
        {"page", G::Break, RtfHandler(&P::pageBreak)},
        {"sect", G::Break, RtfHandler(&P::sectionEnd)},
        {"cell", G::Break, RtfHandler(&P::cellEnd), 0},
        {"nestcell", G::Break, RtfHandler(&P::cellEnd), 1},
        {"row", G::Break, RtfHandler(&P::rowEnd), 0},
        {"nestrow", G::Break, RtfHandler(&P::rowEnd), 1},
        {"chftn", G::Break, RtfHandler(&P::footnoteNumber)},

        // Character formats.
        {"plain", G::CharacterFormat, RtfHandler(&C::plain)},
        {"f", G::CharacterFormat, RtfHandler(&C::font)},
        {"fs", G::CharacterFormat, RtfHandler(&C::size)},
        {"b", G::CharacterFormat, RtfHandler(&C::bold)},
        {"i", G::CharacterFormat, RtfHandler(&C::italic)},
        {"strike", G::CharacterFormat, RtfHandler(&C::strike)},
        {"striked", G::CharacterFormat, RtfHandler(&C::strike)},
        {"v", G::CharacterFormat, RtfHandler(&C::hidden)},
        {"caps", G::CharacterFormat, RtfHandler(&C::capitalization), QFont::AllUppercase},
        {"scaps", G::CharacterFormat, RtfHandler(&C::capitalization), QFont::SmallCaps},
        {"ul", G::CharacterFormat, RtfHandler(&C::underline), QTextCharFormat::SingleUnderline},
        {"ulw", G::CharacterFormat, RtfHandler(&C::underline), QTextCharFormat::SingleUnderline},
        {"uldb", G::CharacterFormat, RtfHandler(&C::underline), QTextCharFormat::SingleUnderline},
        {"ulth", G::CharacterFormat, RtfHandler(&C::underline), QTextCharFormat::SingleUnderline},
        {"ulthd", G::CharacterFormat, RtfHandler(&C::underline), QTextCharFormat::SingleUnderline},
        {"ulhair", G::CharacterFormat, RtfHandler(&C::underline), QTextCharFormat::SingleUnderline},
        {"uld", G::CharacterFormat, RtfHandler(&C::underline), QTextCharFormat::DotLine},
        {"uldash", G::CharacterFormat, RtfHandler(&C::underline), QTextCharFormat::DashUnderline},
        {"ulthdash", G::CharacterFormat, RtfHandler(&C::underline), QTextCharFormat::DashUnderline},
        {"ulldash", G::CharacterFormat, RtfHandler(&C::underline), QTextCharFormat::DashUnderline},
        {"uldashd", G::CharacterFormat, RtfHandler(&C::underline), QTextCharFormat::DashDotLine},
        {"ulthdashd", G::CharacterFormat, RtfHandler(&C::underline), QTextCharFormat::DashDotLine},
        {"uldashdd", G::CharacterFormat, RtfHandler(&C::underline),
         QTextCharFormat::DashDotDotLine},
        {"ulthdashdd", G::CharacterFormat, RtfHandler(&C::underline),
         QTextCharFormat::DashDotDotLine},
        {"ulwave", G::CharacterFormat, RtfHandler(&C::underline), QTextCharFormat::WaveUnderline},
        {"ulhwave", G::CharacterFormat, RtfHandler(&C::underline), QTextCharFormat::WaveUnderline},
        {"ululdbwave", G::CharacterFormat, RtfHandler(&C::underline),
         QTextCharFormat::WaveUnderline},
        {"ulnone", G::CharacterFormat, RtfHandler(&C::noUnderline)},
        {"ulc", G::CharacterFormat, RtfHandler(&C::underlineColor)},
        {"sub", G::CharacterFormat, RtfHandler(&C::script), QTextCharFormat::AlignSubScript},
        {"super", G::CharacterFormat, RtfHandler(&C::script), QTextCharFormat::AlignSuperScript},
        {"nosupersub", G::CharacterFormat, RtfHandler(&C::normalScript)},
        {"up", G::CharacterFormat, RtfHandler(&C::raised)},
        {"dn", G::CharacterFormat, RtfHandler(&C::lowered)},
        {"cf", G::CharacterFormat, RtfHandler(&C::color)},
        {"highlight", G::CharacterFormat, RtfHandler(&C::background)},
        {"cb", G::CharacterFormat, RtfHandler(&C::background)},
        {"chcbpat", G::CharacterFormat, RtfHandler(&C::background)},

        // Paragraph formats.
        {"pard", G::ParagraphFormat, RtfHandler(&F::reset)},
        {"ql", G::ParagraphFormat, RtfHandler(&F::align), Qt::AlignLeft},
        {"qr", G::ParagraphFormat, RtfHandler(&F::align), Qt::AlignRight},
        {"qc", G::ParagraphFormat, RtfHandler(&F::align), Qt::AlignHCenter},
        {"qj", G::ParagraphFormat, RtfHandler(&F::align), Qt::AlignJustify},
        {"qd", G::ParagraphFormat, RtfHandler(&F::align), Qt::AlignJustify},
        {"li", G::ParagraphFormat, RtfHandler(&F::leftIndent)},
        {"lin", G::ParagraphFormat, RtfHandler(&F::leftIndent)},
        {"ri", G::ParagraphFormat, RtfHandler(&F::rightIndent)},
        {"rin", G::ParagraphFormat, RtfHandler(&F::rightIndent)},
        {"fi", G::ParagraphFormat, RtfHandler(&F::firstIndent)},
        {"sb", G::ParagraphFormat, RtfHandler(&F::spaceBefore)},
        {"sa", G::ParagraphFormat, RtfHandler(&F::spaceAfter)},
        {"sl", G::ParagraphFormat, RtfHandler(&F::lineSpacing)},
        {"slmult", G::ParagraphFormat, RtfHandler(&F::lineMultiple)},
        {"keep", G::ParagraphFormat, RtfHandler(&F::keepTogether)},
        {"keepn", G::ParagraphFormat, RtfHandler(&F::keepWithNext)},
        {"pagebb", G::ParagraphFormat, RtfHandler(&F::pageBreakBefore)},
        {"intbl", G::ParagraphFormat, RtfHandler(&F::inTable)},
        {"itap", G::ParagraphFormat, RtfHandler(&F::nesting)},
        {"ls", G::ParagraphFormat, RtfHandler(&F::listOverride)},
        {"ilvl", G::ParagraphFormat, RtfHandler(&F::listLevel)},
        {"tqr", G::ParagraphFormat, RtfHandler(&F::tabKind), QTextOption::RightTab},
        {"tqc", G::ParagraphFormat, RtfHandler(&F::tabKind), QTextOption::CenterTab},
        {"tqdec", G::ParagraphFormat, RtfHandler(&F::tabKind), QTextOption::DelimiterTab},
        {"tldot", G::ParagraphFormat, RtfHandler(&F::tabLeader), '.'},
        {"tlmdot", G::ParagraphFormat, RtfHandler(&F::tabLeader), '.'},
        {"tlhyph", G::ParagraphFormat, RtfHandler(&F::tabLeader), '-'},
        {"tlul", G::ParagraphFormat, RtfHandler(&F::tabLeader), '_'},
        {"tlth", G::ParagraphFormat, RtfHandler(&F::tabLeader), '_'},
        {"tleq", G::ParagraphFormat, RtfHandler(&F::tabLeader), '='},
        {"tx", G::ParagraphFormat, RtfHandler(&F::tabStop)},
        {"tb", G::ParagraphFormat, RtfHandler(&F::tabStop)},
        {"pnlvlblt", G::ParagraphFormat, RtfHandler(&F::bulletNumbering)},
        {"pnlvlbody", G::ParagraphFormat, RtfHandler(&F::bodyNumbering)},
        {"pnlvlcont", G::ParagraphFormat, RtfHandler(&F::bodyNumbering)},
        {"pnlvl", G::ParagraphFormat, RtfHandler(&F::numberingLevel)},
        {"pndec", G::ParagraphFormat, RtfHandler(&F::numberingStyle), QTextListFormat::ListDecimal},
        {"pnlcltr", G::ParagraphFormat, RtfHandler(&F::numberingStyle),
         QTextListFormat::ListLowerAlpha},
        {"pnucltr", G::ParagraphFormat, RtfHandler(&F::numberingStyle),
         QTextListFormat::ListUpperAlpha},
        {"pnlcrm", G::ParagraphFormat, RtfHandler(&F::numberingStyle),
         QTextListFormat::ListLowerRoman},
        {"pnucrm", G::ParagraphFormat, RtfHandler(&F::numberingStyle),
         QTextListFormat::ListUpperRoman},
        {"pnstart", G::ParagraphFormat, RtfHandler(&F::numberingStart)},

        // Tables: a row's definition and its cells' settings.
        {"trowd", G::Table, RtfHandler(&T::rowStart)},
        {"trleft", G::Table, RtfHandler(&T::rowLeft)},
        {"trgaph", G::Table, RtfHandler(&T::rowGap)},
        {"cellx", G::Table, RtfHandler(&T::cellEnd)},
        {"clmgf", G::Table, RtfHandler(&T::mergeFirst)},
        {"clmrg", G::Table, RtfHandler(&T::mergeNext)},
        {"clvmgf", G::Table, RtfHandler(&T::verticalMergeFirst)},
        {"clvmrg", G::Table, RtfHandler(&T::verticalMergeNext)},
        {"clvertalt", G::Table, RtfHandler(&T::verticalAlignment), QTextCharFormat::AlignTop},
        {"clvertalc", G::Table, RtfHandler(&T::verticalAlignment), QTextCharFormat::AlignMiddle},
        {"clvertalb", G::Table, RtfHandler(&T::verticalAlignment), QTextCharFormat::AlignBottom},
        {"clcbpat", G::Table, RtfHandler(&T::cellBackground)},
        {"clbrdrl", G::Table, RtfHandler(&T::cellBorder), 0},
        {"clbrdrt", G::Table, RtfHandler(&T::cellBorder), 1},
        {"clbrdrr", G::Table, RtfHandler(&T::cellBorder), 2},
        {"clbrdrb", G::Table, RtfHandler(&T::cellBorder), 3},
        {"brdrt", G::Table, RtfHandler(&T::ignoredBorder)},
        {"brdrb", G::Table, RtfHandler(&T::ignoredBorder)},
        {"brdrl", G::Table, RtfHandler(&T::ignoredBorder)},
        {"brdrr", G::Table, RtfHandler(&T::ignoredBorder)},
        {"brdrbtw", G::Table, RtfHandler(&T::ignoredBorder)},
        {"brdrbar", G::Table, RtfHandler(&T::ignoredBorder)},
        {"box", G::Table, RtfHandler(&T::ignoredBorder)},
        {"brdrw", G::Table, RtfHandler(&T::borderWidth)},
        {"brdrcf", G::Table, RtfHandler(&T::borderColor)},
        {"brdrnone", G::Table, RtfHandler(&T::noBorder)},
        {"brdrnil", G::Table, RtfHandler(&T::noBorder)},
        {"brdrdb", G::Table, RtfHandler(&T::borderStyle), QTextFrameFormat::BorderStyle_Double},
        {"brdrdot", G::Table, RtfHandler(&T::borderStyle), QTextFrameFormat::BorderStyle_Dotted},
        {"brdrdash", G::Table, RtfHandler(&T::borderStyle), QTextFrameFormat::BorderStyle_Dashed},
        {"brdrdashsm", G::Table, RtfHandler(&T::borderStyle), QTextFrameFormat::BorderStyle_Dashed},

        // The whole document.
        {"ansicpg", G::Document, RtfHandler(&Doc::codePage)},
        {"mac", G::Document, RtfHandler(&Doc::namedCodePage), 10000},
        {"pc", G::Document, RtfHandler(&Doc::namedCodePage), 437},
        {"pca", G::Document, RtfHandler(&Doc::namedCodePage), 850},
        {"deff", G::Document, RtfHandler(&Doc::defaultFont)},
        {"uc", G::Document, RtfHandler(&Doc::unicodeSkip)},
        {"margl", G::Document, RtfHandler(&Doc::margin), 0},
        {"margr", G::Document, RtfHandler(&Doc::margin), 1},
        {"margt", G::Document, RtfHandler(&Doc::margin), 2},
        {"margb", G::Document, RtfHandler(&Doc::margin), 3},
        {"viewbksp", G::Document, RtfHandler(&Doc::showBackground)},
    };
}

namespace {

// The table sorted by word, and an open-addressing hash of where each word's entries are: a
// control word is looked up once, with a hash cheaper than comparing it with a few words.
class Index {
public:
    // Sorts by word with a stable sort, so all entries of one word become consecutive and keep
    // their table order within the run. Each distinct word then gets one slot holding the run's
    // first index and length. For example, if \f's FontTable and CharacterFormat entries land at
    // indices k and k+1, the first pass claims an empty slot with begin k and count 1. The second
    // pass finds that slot by its word and raises count to 2.
    explicit Index(std::vector<RtfKeyword> entries) : m_entries(std::move(entries)) {
        // Only the grouping of equal words matters here; the byte order of QByteArrayView
        // comparison just decides where each run lands.
        std::stable_sort(m_entries.begin(), m_entries.end(),
                         [](const RtfKeyword& a, const RtfKeyword& b) { return a.word < b.word; });
        // Slots are filled only after sorting, because begin is an index into the sorted vector
        // and would be wrong for the unsorted one.
        for (size_t i = 0; i < m_entries.size(); ++i) {
            Slot& slot = slotOf(m_entries[i].word);
            // A count of 0 marks an unclaimed slot, so this entry is the first of its word. begin
            // is set only here, which is correct because the word's later entries follow it
            // directly.
            if (slot.count == 0) {
                slot.word = m_entries[i].word;
                // begin is a quint16, so the whole table has to stay below 65536 entries.
                slot.begin = quint16(i);
            }
            // Each entry of the word adds one, so count ends as the number of groups the word
            // belongs to.
            ++slot.count;
        }
    }

    // Probes the same sequence slotOf used while building: it starts at the word's hash and moves
    // one slot at a time. It stops at an empty slot, meaning an unknown word and an empty span, or
    // at the word's slot, giving its run of entries. The span views m_entries, so it stays valid
    // as long as the Index does.
    std::span<const RtfKeyword> find(QByteArrayView word) const {
        // The loop has no bound. It ends only because some slot stays empty, which holds while the
        // distinct words number fewer than kSlots.
        for (size_t i = HashOf(word);; ++i) {
            // Masking with kSlots - 1 acts as a modulo only because kSlots is a power of two. A
            // probe that runs past the last slot continues at slot 0.
            const Slot& slot = m_slots[i & (kSlots - 1)];
            // Slots are never cleared, so an empty slot proves the word was never inserted further
            // along this chain.
            if (slot.count == 0)
                return {};
            // QByteArrayView equality compares bytes, so lookups are case-sensitive: \B does not
            // find the entries of \b.
            if (slot.word == word)
                return std::span<const RtfKeyword>(m_entries).subspan(slot.begin, slot.count);
        }
    }

private:
    // kSlots must stay a power of two for the mask, and must exceed the count of distinct words,
    // or both probe loops never end. A low fill keeps probe chains short.
    static constexpr size_t kSlots = 1024;  // a power of two, several times the words known

    // One slot per distinct word: where its run starts in the sorted entries and how many entries
    // the run holds.
    struct Slot {
        // Views the same bytes as the entry's word. Those are string literals, so sorting or
        // moving m_entries leaves this view valid.
        QByteArrayView word;
        quint16 begin = 0;
        quint16 count = 0;  // 0: an empty slot
    };

    // Starts from the word's length and folds in each byte as hash * 33 + byte, wrapping on
    // overflow as unsigned arithmetic does. For example, "b" gives 1 * 33 + 98 = 131, so it probes
    // slot 131 first, and "i" gives 1 * 33 + 105 = 138.
    static size_t HashOf(QByteArrayView word) {
        size_t hash = size_t(word.size());
        // Converting through uchar keeps bytes above 127 from adding negative values, as a signed
        // char would.
        for (char c : word) hash = hash * 33 + uchar(c);
        return hash;
    }

    // Used only while building. Returns the word's slot if the word is already present, or else
    // the first empty slot on its probe chain for the caller to claim.
    Slot& slotOf(QByteArrayView word) {
        for (size_t i = HashOf(word);; ++i) {
            Slot& slot = m_slots[i & (kSlots - 1)];
            // Stopping at the first empty slot or at a match means each word's slot is reachable
            // from its hash through occupied slots only, which find relies on to stop early.
            if (slot.count == 0 || slot.word == word)
                return slot;
        }
    }

    // Sorted once in the constructor and never changed afterwards, since the slots hold indices
    // into it.
    std::vector<RtfKeyword> m_entries;
    // Each Slot starts with count 0, so the array starts fully empty.
    std::array<Slot, kSlots> m_slots;
};

}  // namespace

// Builds the Index on the first call and answers every later call from it, with one hash and a
// short probe per word.
std::span<const RtfKeyword> RtfKeywords::Find(QByteArrayView word) {
    // A function-local static is initialised exactly once, even when several threads make the
    // first call together, so Table() runs once per program.
    static const Index index(Table());
    // The span points into the static index, so it remains valid for the rest of the program.
    return index.find(word);
}
