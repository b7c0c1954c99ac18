/*
 * Drives the RTF reader: parse() pulls tokens from RtfTokenizer and routes them to group, text and
 * control-word handling. Each '{' saves a copy of the parser state on m_stack and each '}'
 * restores it, while the state's destination decides where text goes. It can go to paragraph runs,
 * the font or colour table, a picture, a field instruction, or other small buffers. Control words
 * are looked up in RtfKeywords and dispatched through m_handlers, a table of handler objects
 * indexed by word group. Finished paragraphs go to notes or the table stack, whose callback writes
 * blocks through m_writer. finishDocument then writes notes, settings and the title.
 */
#include "formats/RtfParser.h"

#include <QTextDocument>
#include <QTextFrame>
#include <QUuid>

#include "documents/DocumentStream.h"
#include "documents/ItemTags.h"

RtfParser::RtfParser(QTextDocument& doc, const RtfReader::Options& options)
    : m_doc(doc),
      m_options(options),
      m_writer(doc),
      m_tables([this](RtfContent::Block&& block) { m_writer.write(block); }),
      m_documentSettings(m_state.unicodeSkip, m_fonts, doc.rootFrame()->frameFormat()) {
    // Every group defaults to the parser itself; the listed groups go to their helpers, and the
    // list table and override table share m_lists.
    m_handlers.fill(this);
    m_handlers[int(RtfWordGroup::FontTable)] = &m_fonts;
    m_handlers[int(RtfWordGroup::ColorTable)] = &m_colors;
    m_handlers[int(RtfWordGroup::Picture)] = &m_pictureWords;
    m_handlers[int(RtfWordGroup::ListTable)] = &m_lists;
    m_handlers[int(RtfWordGroup::ListOverrideTable)] = &m_lists;
    m_handlers[int(RtfWordGroup::CharacterFormat)] = &m_characterFormats;
    m_handlers[int(RtfWordGroup::ParagraphFormat)] = &m_paragraphFormats;
    m_handlers[int(RtfWordGroup::Table)] = &m_tableWords;
    m_handlers[int(RtfWordGroup::Document)] = &m_documentSettings;
}

bool RtfParser::parse(const QByteArray& rtf, QString* error) {
    qsizetype start = 0;
    while (start < rtf.size() && QChar::isSpace(uchar(rtf[start]))) ++start;
    if (!QByteArrayView(rtf).sliced(start).startsWith("{\\rtf")) {
        if (error)
            *error = QStringLiteral("The data is not RTF.");
        return false;
    }
    RtfTokenizer tokenizer(rtf, start);
    for (;;) {
        const RtfTokenizer::Token token = tokenizer.next();
        // m_done stops reading at the end of the outermost group or at an extra '}', so bytes
        // after it are ignored.
        if (token.kind == RtfTokenizer::Token::End || m_done)
            break;
        switch (token.kind) {
            case RtfTokenizer::Token::Text:
                text(token.text);
                break;
            case RtfTokenizer::Token::Hex:
                hexByte(token.param);
                break;
            case RtfTokenizer::Token::GroupOpen:
                // Buffered bytes are decoded before any structural token, so they use the font and
                // destination of the group they belong to.
                flushBytes();
                groupOpen();
                break;
            case RtfTokenizer::Token::GroupClose:
                flushBytes();
                groupClose();
                break;
            case RtfTokenizer::Token::Word:
                flushBytes();
                word(token);
                break;
            case RtfTokenizer::Token::Symbol:
                flushBytes();
                symbol(token.symbol);
                break;
            case RtfTokenizer::Token::End:
                break;
        }
    }
    flushBytes();
    // A truncated file: what was read is kept; open destinations end here.
    while (!m_stack.empty() && !m_done) groupClose();
    // The last paragraph, side texts, tables, notes and settings are written even for a truncated
    // file.
    finishDocument();
    return true;
}

void RtfParser::groupOpen() {
    // Groups beyond kMaxDepth are only counted, not saved; their words act on the current state,
    // and their closing braces just decrement the count.
    if (int(m_stack.size()) >= kMaxDepth) {
        ++m_ignoredDepth;
        return;
    }
    m_stack.push_back(m_state);
    // A new group has no \* yet and waits for its first word, which may open a destination.
    m_state.starred = false;
    m_state.firstWord = true;
}

void RtfParser::groupClose() {
    if (m_ignoredDepth > 0) {
        --m_ignoredDepth;
        return;
    }
    if (m_stack.empty()) {
        m_done = true;  // an extra closing brace: the document ends here
        return;
    }
    // A footnote or text box ends with its group, while that group's state is still in force.
    while (!m_sideTexts.empty() && int(m_stack.size()) <= m_sideTexts.back().depth) sideTextEnds();
    // closed keeps the group's state for destinationClosed, which copies values such as the \pn
    // settings out of it.
    const Group closed = std::move(m_state);
    m_state = std::move(m_stack.back());
    m_stack.pop_back();
    if (m_skip > 0 && int(m_stack.size()) < m_skipDepth)
        m_skip = 0;
    while (!m_fields.empty() && m_fields.back().depth > int(m_stack.size())) m_fields.pop_back();
    // Only a group that changed the destination triggers close handling, so nested groups inside
    // e.g. a picture do not end it.
    if (closed.destination != m_state.destination)
        destinationClosed(closed);
    if (m_stack.empty())
        m_done = true;  // the end of the outermost group is the end of the document
}

void RtfParser::destinationClosed(const Group& closed) {
    switch (closed.destination) {
        case Destination::Picture:
            pictureClosed();
            break;
        case Destination::Bookmark:
            bookmarkClosed();
            break;
        case Destination::ShapeValue:
            // m_state is already the parent here, so this checks that the value sits directly
            // inside a background shape.
            if (m_shapeName == QLatin1String("fillColor") &&
                m_state.destination == Destination::Background) {
                bool ok = false;
                const uint bgr = m_shapeValue.trimmed().toUInt(&ok);
                if (ok)
                    m_background = QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
            }
            break;
        case Destination::Numbering:
            // The numbering belongs to the paragraph the \pn group is part of.
            m_state.paragraph.numberingStyle = closed.paragraph.numberingStyle;
            m_state.paragraph.numberingLevel = closed.paragraph.numberingLevel;
            m_state.paragraph.numberingStart = closed.paragraph.numberingStart;
            break;
        default:
            break;
    }
}

void RtfParser::symbol(char symbol) {
    // Any symbol ends the first-word position; \* reopens it so the next word can name the
    // ignorable destination.
    m_state.firstWord = false;
    switch (symbol) {
        case '*':
            m_state.starred = true;
            m_state.firstWord = true;
            return;
        case '\\':
        case '{':
        case '}':
            addChar(QLatin1Char(symbol));
            return;
        case '~':
            addChar(QChar(0x00A0));
            return;
        case '-':
            addChar(QChar(0x00AD));
            return;
        case '_':
            addChar(QChar(0x2011));
            return;
        case '\t':
            addChar(QLatin1Char('\t'));
            return;
        default:
            return;  // \: \| and the like show nothing
    }
}

void RtfParser::text(QByteArrayView bytes) {
    if (m_skip > 0) {
        const qsizetype skipped = qMin<qsizetype>(m_skip, bytes.size());
        m_skip -= int(skipped);
        bytes = bytes.sliced(skipped);
    }
    if (bytes.isEmpty())
        return;
    // Most destinations buffer the bytes for code-page decoding; pictures take them as hex digits
    // and the colour table parses them itself.
    switch (m_state.destination) {
        case Destination::Skip:
        case Destination::Object:
            return;
        case Destination::Picture:
            m_picture.addHex(bytes);
            return;
        case Destination::ColorTable:
            m_colors.addText(bytes);
            return;
        default:
            m_bytes.append(bytes.data(), bytes.size());
    }
}

void RtfParser::hexByte(int value) {
    if (m_skip > 0) {
        // A hex escape counts as one fallback character.
        --m_skip;
        return;
    }
    if (m_state.destination == Destination::Picture) {
        // Inside a picture \'hh is a raw data byte.
        m_picture.data.append(char(value));
        return;
    }
    m_bytes.append(char(value));
}

void RtfParser::flushBytes() {
    if (m_bytes.isEmpty())
        return;
    // Inside the font table, the code page of the font whose name is being read decodes that name.
    const int font = m_state.destination == Destination::FontTable ? m_fonts.fontBeingRead()
                                                                   : m_state.chars.font;
    const QString decoded =
        m_codePages.decode(m_bytes, m_fonts.codePageOf(font, m_documentSettings.codePage()));
    m_bytes.clear();
    addText(decoded);
}

void RtfParser::addChar(QChar c) {
    if (m_skip > 0) {
        --m_skip;
        return;
    }
    // The flush keeps this character after the bytes buffered before it.
    flushBytes();
    addText(QString(c));
}

void RtfParser::addText(const QString& text) {
    // Only Destination::Text reaches the runs; the other buffers each have a size cap past which
    // further text is dropped, and unlisted destinations drop text.
    switch (m_state.destination) {
        case Destination::Text:
            break;
        case Destination::FontTable:
            m_fonts.addName(text);
            return;
        case Destination::FieldInstruction:
            if (!m_fields.empty() && m_fields.back().instruction.size() < 65536)
                m_fields.back().instruction += text;
            return;
        case Destination::Bookmark:
            if (m_bookmarkName.size() < 1024)
                m_bookmarkName += text;
            return;
        case Destination::ListText:
            if (m_listText.size() < 1024)
                m_listText += text;
            return;
        case Destination::Title:
            if (m_title.size() < 4096)
                m_title += text;
            return;
        case Destination::ShapeName:
            if (m_shapeName.size() < 256)
                m_shapeName += text;
            return;
        case Destination::ShapeValue:
            if (m_shapeValue.size() < 256)
                m_shapeValue += text;
            return;
        default:
            return;
    }
    // Hidden text and empty strings add nothing.
    if (m_state.chars.hidden || text.isEmpty())
        return;
    // A new run starts when the character state changes; the format is built only then and cached
    // in m_runFormat.
    if (!m_runFormatValid || !(m_runState == m_state.chars)) {
        m_runState = m_state.chars;
        m_runFormat = m_characterFormats.format(m_runState);
        m_runFormatValid = true;
        m_paragraph.runs.push_back({QString(), m_runFormat, false});
    } else if (m_paragraph.runs.empty() || m_paragraph.runs.back().picture) {
        m_paragraph.runs.push_back({QString(), m_runFormat, false});
    }
    if (!m_pendingBookmarks.isEmpty()) {
        // A bookmark marks the character that follows it.
        RtfContent::Run marked{text.left(1), m_runFormat, false};
        marked.format.setAnchor(true);
        marked.format.setAnchorNames(m_pendingBookmarks);
        marked.format.setProperty(ItemTags::BookmarkTagProperty,
                                  ItemTags::TagFromText(m_pendingBookmarks.constFirst()));
        m_pendingBookmarks.clear();
        // A run left empty by the steps above is replaced by the marked one.
        if (m_paragraph.runs.back().text.isEmpty())
            m_paragraph.runs.back() = marked;
        else
            m_paragraph.runs.push_back(marked);
        // The rest of the text continues in an unmarked run.
        if (text.size() > 1)
            m_paragraph.runs.push_back({text.mid(1), m_runFormat, false});
        return;
    }
    m_paragraph.runs.back().text += text;
}

void RtfParser::bookmarkClosed() {
    const QString name = m_bookmarkName.trimmed();
    m_bookmarkName.clear();
    // Blank names are ignored, and at most 64 names wait for the next character.
    if (!name.isEmpty() && m_pendingBookmarks.size() < 64)
        m_pendingBookmarks.append(name);
}

void RtfParser::fieldResultStarts() {
    if (m_fields.empty())
        return;
    // HYPERLINK "target" [\l "anchor"] [other switches]
    const QString instruction = m_fields.back().instruction.trimmed();
    // Other fields leave the current href unchanged.
    if (!instruction.startsWith(QLatin1String("HYPERLINK"), Qt::CaseInsensitive))
        return;
    QStringList arguments;
    QString current;
    bool quoted = false, inArgument = false;
    // The text after the 9 letters of HYPERLINK is split into arguments. A quoted string is one
    // argument even with spaces, and a closing quote ends it even when empty. Unquoted text splits
    // at whitespace. E.g. "a b" \l "x" gives [a b, \l, x].
    for (QChar c : instruction.mid(9)) {
        if (c == QLatin1Char('"')) {
            if (quoted)
                arguments.append(current), current.clear(), inArgument = false;
            quoted = !quoted;
        } else if (!quoted && c.isSpace()) {
            if (inArgument)
                arguments.append(current), current.clear(), inArgument = false;
        } else {
            current += c;
            inArgument = true;
        }
    }
    // An argument still open at the end is kept, an unterminated quote included.
    if (inArgument || quoted)
        arguments.append(current);
    QString target, anchor;
    for (int i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        // \l takes the next argument as the anchor, while \o, \t and \m skip their value; other
        // two-character switches are ignored. The first argument that is not such a switch is the
        // target.
        if (argument.startsWith(QLatin1Char('\\')) && argument.size() == 2) {
            if (argument[1] == QLatin1Char('l') && i + 1 < arguments.size())
                anchor = arguments[++i];
            else if (i + 1 < arguments.size() && QStringLiteral("otm").contains(argument[1]))
                ++i;
        } else if (target.isEmpty()) {
            target = argument;
        }
    }
    // E.g. target doc.html and anchor x give doc.html#x; an anchor alone gives #x.
    if (!anchor.isEmpty())
        target += QLatin1Char('#') + anchor;
    // href lives in the character state of the result group, so the link ends when that group
    // closes.
    m_state.chars.href = target;
}

void RtfParser::pictureClosed() {
    QByteArray suffix;
    QSize pixels;
    const QByteArray bytes = m_picture.documentBytes(&suffix, &pixels);
    const QSize shown = m_picture.shownSize(pixels);
    // The picture state is reset before any return so the next picture starts empty.
    m_picture = RtfPicture();
    // Pictures are kept only in text; in any other destination they are dropped.
    if (bytes.isEmpty() || m_state.destination != Destination::Text)
        return;
    // Tells a following \nonshppict that a picture was read.
    m_shapePictureRead = true;
    // The name uses 12 characters of a 32-digit UUID plus the picture's suffix.
    const QString name =
        QStringLiteral("picture-%1.%2")
            .arg(QUuid::createUuid().toString(QUuid::Id128).left(12), QString::fromLatin1(suffix));
    DocumentStream::AddPicture(m_doc, name, bytes);
    QTextImageFormat format;
    // The image takes the current character format, then its object type, name and any shown size.
    format.merge(m_characterFormats.format(m_state.chars));
    format.setObjectType(QTextFormat::ImageObject);
    format.setName(name);
    if (!shown.isEmpty()) {
        format.setWidth(shown.width());
        format.setHeight(shown.height());
    }
    m_paragraph.runs.push_back({QString(), format, true});
}

void RtfParser::finishDocument() {
    // A last paragraph without \par is kept when it has runs or list text.
    if (!m_paragraph.runs.empty() || !m_listText.isEmpty())
        endParagraph(m_state.paragraph.tableDepth());
    while (!m_sideTexts.empty()) sideTextEnds();
    m_tables.finish();
    writeNotes();
    m_documentSettings.writeTo(m_doc, m_background);
    if (!m_title.trimmed().isEmpty())
        m_doc.setMetaInformation(QTextDocument::DocumentTitle, m_title.trimmed());
}

RtfContent::Paragraph RtfParser::takeParagraph() {
    RtfContent::Paragraph paragraph = std::move(m_paragraph);
    m_paragraph = RtfContent::Paragraph();
    const RtfParagraphState& state = m_state.paragraph;
    paragraph.block = RtfParagraphFormats::BlockFormat(state);
    RtfCharState plain = m_state.chars;
    plain.href.clear();
    paragraph.blockChar = m_characterFormats.format(plain);
    // m_lists assigns the list key and list format from the \ls or \pn settings.
    m_lists.setListOf(paragraph, state);
    if (!paragraph.listKey && !m_listText.isEmpty()) {
        // A marker of a list this reader cannot rebuild stays as text.
        const RtfContent::Run marker{m_listText, paragraph.blockChar, false};
        paragraph.runs.insert(paragraph.runs.begin(), marker);
    }
    m_listText.clear();
    if (m_pageBreakPending) {
        paragraph.block.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
        m_pageBreakPending = false;
    }
    return paragraph;
}

void RtfParser::endParagraph(int depth) {
    flushBytes();
    RtfContent::Paragraph paragraph = takeParagraph();
    // Notes take precedence, then side texts at their anchor depth, then the given depth.
    const int note = openNote();
    if (note >= 0)
        m_notes[note].push_back(std::move(paragraph));
    else if (!m_sideTexts.empty())
        m_tables.addParagraph(std::move(paragraph), m_sideTexts.back().anchorDepth);
    else
        m_tables.addParagraph(std::move(paragraph), depth);
}

void RtfParser::word(const RtfTokenizer::Token& token) {
    // A word can have entries in several groups; each step below picks one group.
    const std::span<const RtfKeyword> entries = RtfKeywords::Find(token.word);
    RtfWord word{token.word, token.param, token.hasParam, token.text};
    const bool first = m_state.firstWord;
    const bool starred = m_state.starred;
    m_state.firstWord = false;
    m_state.starred = false;
    // \bin is handled first, in every destination and position.
    if (handle(entries, RtfWordGroup::Binary, word))
        return;
    // Only a group's first word can open a destination.
    if (first && opensDestination(entries, word))
        return;
    if (first && starred) {
        // An optional destination this reader does not know: skipped whole.
        m_state.destination = Destination::Skip;
        return;
    }
    // Otherwise the destination decides which group's handlers may act.
    switch (m_state.destination) {
        case Destination::Text:
            handleInText(entries, word);
            return;
        case Destination::FontTable:
            handle(entries, RtfWordGroup::FontTable, word);
            return;
        case Destination::ColorTable:
            handle(entries, RtfWordGroup::ColorTable, word);
            return;
        case Destination::Picture:
            handle(entries, RtfWordGroup::Picture, word);
            return;
        case Destination::ListTable:
            handle(entries, RtfWordGroup::ListTable, word);
            return;
        case Destination::ListOverrideTable:
            handle(entries, RtfWordGroup::ListOverrideTable, word);
            return;
        case Destination::Numbering:
            // Inside a \pn group the paragraph words write to the group's own state;
            // destinationClosed copies the numbering out.
            handle(entries, RtfWordGroup::ParagraphFormat, word);
            return;
        case Destination::Skip:
        case Destination::Object:
            return;
        default:
            // Text of fields, bookmarks and titles: only characters count.
            handle(entries, RtfWordGroup::Character, word);
            return;
    }
}

// Returns false when the word has no entry in this group; otherwise it sets the entry's value and
// calls the entry's member on that group's handler object.
bool RtfParser::handle(std::span<const RtfKeyword> entries, RtfWordGroup group, RtfWord& word) {
    const RtfKeyword* entry = RtfKeywords::In(entries, group);
    if (!entry)
        return false;
    word.value = entry->value;
    (m_handlers[int(group)]->*entry->handler)(word);
    return true;
}

bool RtfParser::opensDestination(std::span<const RtfKeyword> entries, RtfWord& word) {
    // Returning true means the word is used up and goes no further.
    switch (m_state.destination) {
        case Destination::Skip:
            // In a skipped destination the first word of a nested group is consumed, so it opens
            // nothing.
            return true;
        case Destination::Object:
            handle(entries, RtfWordGroup::ObjectPart, word);
            return true;
        case Destination::Background:
            // A word the background does not know turns the rest of the group into Skip.
            if (!handle(entries, RtfWordGroup::BackgroundPart, word))
                m_state.destination = Destination::Skip;
            return true;
        case Destination::ListTable:
            handle(entries, RtfWordGroup::ListTablePart, word);
            return false;  // \list and \listlevel open groups that stay in the table
        default:
            // Elsewhere only Destination words can open destinations.
            return handle(entries, RtfWordGroup::Destination, word);
    }
}

void RtfParser::handleInText(std::span<const RtfKeyword> entries, RtfWord& word) {
    for (const RtfKeyword& entry : entries) {
        // Groups ordered before Character in RtfWordGroup are passed over here.
        if (entry.group < RtfWordGroup::Character)
            continue;
        // A footnote's or text box's table must not change the page's.
        if (entry.group == RtfWordGroup::Table && !m_sideTexts.empty())
            return;
        word.value = entry.value;
        (m_handlers[int(entry.group)]->*entry.handler)(word);
        return;
    }
    // A word with no handler in these groups is offered to the table words, except inside a
    // footnote or text box.
    if (m_sideTexts.empty())
        m_tableWords.otherBorderWord(word);
}

void RtfParser::openDestination(const RtfWord& word) {
    // word.value holds the Destination enumerator.
    m_state.destination = Destination(word.value);
}

void RtfParser::openColorTable(const RtfWord&) {
    m_state.destination = Destination::ColorTable;
    // The table is cleared on opening, so a second colour table replaces the first.
    m_colors.clear();
}

void RtfParser::openPicture(const RtfWord&) {
    m_state.destination = Destination::Picture;
    m_picture = RtfPicture();
}

void RtfParser::openField(const RtfWord&) {
    // A field records the stack size inside its group; at most 64 open fields are kept, and the
    // oldest is dropped.
    m_fields.push_back({int(m_stack.size()), QString()});
    if (m_fields.size() > 64)
        m_fields.erase(m_fields.begin());
}

void RtfParser::openFieldResult(const RtfWord&) {
    // A field inside another's instruction only gives that instruction its value.
    if (m_state.destination != Destination::FieldInstruction) {
        m_state.destination = Destination::Text;
        // The destination is set to Text before the call, so the href covers the result's text.
        fieldResultStarts();
    }
}

void RtfParser::openBookmark(const RtfWord&) {
    m_state.destination = Destination::Bookmark;
    m_bookmarkName.clear();
}

void RtfParser::openListText(const RtfWord&) {
    m_state.destination = Destination::ListText;
    m_listText.clear();
}

void RtfParser::openNumbering(const RtfWord&) {
    m_state.destination = Destination::Numbering;
    // A \pn group starts as decimal, level 1, start 1; its words refine these before
    // destinationClosed copies them out.
    m_state.paragraph.numberingStyle = QTextListFormat::ListDecimal;
    m_state.paragraph.numberingLevel = 1;
    m_state.paragraph.numberingStart = 1;
}

void RtfParser::openShapePicture(const RtfWord&) {
    m_state.destination = Destination::Text;
    // Cleared so pictureClosed can record whether this shape picture gave one.
    m_shapePictureRead = false;
}

void RtfParser::openNonShapePicture(const RtfWord&) {
    // The picture for readers that know no \shppict: read only when that gave none.
    m_state.destination = m_shapePictureRead ? Destination::Skip : Destination::Text;
    // Reset so a later \nonshppict without its own \shppict is read.
    m_shapePictureRead = false;
}

void RtfParser::openShape(const RtfWord&) {
    // A shape (or a drawing object): only its text box and, failing that, its result.
    m_state.destination = Destination::Object;
    // openTextBox sets this; openShapeResult reads it.
    m_shapeTextRead = false;
}

void RtfParser::openFootnote(const RtfWord&) {
    m_state.destination = Destination::Text;
    // Until its group closes, the paragraphs go to the footnote (see groupClose).
    sideTextStarts(SideText::Kind::Footnote);
}

void RtfParser::openUnicodeAlternatives(const RtfWord&) {
    // Text twice, in the code page and in Unicode (\ud): the mode picks one.
    if (m_options.useUnicode)
        m_state.destination = Destination::Object;
}

void RtfParser::openUnicodeText(const RtfWord&) {
    // With Unicode off this destination is skipped.
    if (!m_options.useUnicode)
        m_state.destination = Destination::Skip;
}

// A destination word that leaves the current destination as it is.
void RtfParser::keepDestination(const RtfWord&) {}

void RtfParser::openShapeResult(const RtfWord&) {
    // A shape's picture for other readers: it repeats the text box already read.
    m_state.destination = m_shapeTextRead ? Destination::Skip : Destination::Text;
}

void RtfParser::openTextBox(const RtfWord&) {
    m_state.destination = Destination::Text;
    m_shapeTextRead = true;
    sideTextStarts(SideText::Kind::TextBox);
}

void RtfParser::openShapeName(const RtfWord&) {
    m_state.destination = Destination::ShapeName;
    m_shapeName.clear();
}

void RtfParser::openShapeValue(const RtfWord&) {
    m_state.destination = Destination::ShapeValue;
    m_shapeValue.clear();
}

void RtfParser::character(const RtfWord& word) {
    addChar(QChar(char16_t(word.value)));
}

void RtfParser::unicodeCharacter(const RtfWord& word) {
    if (m_skip > 0)
        --m_skip;
    if (!m_options.useUnicode)
        return;
    // Negative parameters stand for units above 0x7fff, e.g. -8192 gives 0xe000. The skip count is
    // set only in Unicode mode; otherwise the fallback is read.
    addChar(QChar(ushort(word.param < 0 ? word.param + 65536 : word.param)));
    m_skip = m_state.unicodeSkip;
    // Recorded so groupClose drops the count when this group ends.
    m_skipDepth = int(m_stack.size());
}

void RtfParser::paragraphEnd(const RtfWord&) {
    endParagraph(m_state.paragraph.tableDepth());
}

void RtfParser::lineBreak(const RtfWord&) {
    addChar(QChar(QChar::LineSeparator));
}

void RtfParser::pageBreak(const RtfWord&) {
    // A paragraph with runs ends here; the break goes before the next paragraph.
    if (!m_paragraph.runs.empty())
        endParagraph(m_state.paragraph.tableDepth());
    m_pageBreakPending = true;
}

void RtfParser::sectionEnd(const RtfWord&) {
    if (!m_paragraph.runs.empty())
        endParagraph(m_state.paragraph.tableDepth());
}

void RtfParser::cellEnd(const RtfWord& word) {
    // Pending list text also counts as an open paragraph.
    const bool pending = !m_paragraph.runs.empty() || !m_listText.isEmpty();
    if (!m_sideTexts.empty()) {
        // A table in a footnote or text box is read as its paragraphs.
        if (pending)
            endParagraph(m_state.paragraph.tableDepth());
        return;
    }
    // Value 0 is a top-level cell at depth 1; any other value is nested, at depth 2 or more.
    const int depth = word.value == 0 ? 1 : qMax(2, m_state.paragraph.tableDepth());
    if (pending)
        endParagraph(depth);
    // endCell runs even without a pending paragraph, so empty cells still count.
    m_tables.endCell(depth);
}

void RtfParser::rowEnd(const RtfWord& word) {
    if (!m_sideTexts.empty()) {
        // A table in a footnote or text box is read as its paragraphs.
        if (!m_paragraph.runs.empty() || !m_listText.isEmpty())
            endParagraph(m_state.paragraph.tableDepth());
        return;
    }
    const int depth = word.value == 0 ? 1 : qMax(2, m_state.paragraph.tableDepth());
    // A paragraph with runs before the row end is closed at the row's depth.
    if (!m_paragraph.runs.empty())
        endParagraph(depth);
    m_tables.endRow(depth);
}

void RtfParser::footnoteNumber(const RtfWord&) {
    // The automatic footnote number.
    const int note = openNote();
    if (note >= 0)
        m_noteNumbered[note] = true;
    addText(footnoteMark());
}

void RtfParser::binary(const RtfWord& word) {
    // Binary data counts as one character of a \u fallback.
    if (m_skip > 0)
        --m_skip;
    else if (m_state.destination == Destination::Picture)
        m_picture.data.append(word.data.data(), word.data.size());
}
