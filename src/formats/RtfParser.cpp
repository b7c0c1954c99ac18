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
      m_rootFormat(doc.rootFrame()->frameFormat()) {}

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
    finishDocument();
    return true;
}

void RtfParser::groupOpen() {
    if (int(m_stack.size()) >= kMaxDepth) {
        ++m_ignoredDepth;
        return;
    }
    m_stack.push_back(m_state);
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
    const Group closed = std::move(m_state);
    m_state = std::move(m_stack.back());
    m_stack.pop_back();
    if (m_skip > 0 && int(m_stack.size()) < m_skipDepth)
        m_skip = 0;
    while (!m_fields.empty() && m_fields.back().depth > int(m_stack.size())) m_fields.pop_back();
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
    switch (m_state.destination) {
        case Destination::Skip:
        case Destination::Object:
            return;
        case Destination::Picture:
            m_picture.addHex(bytes);
            return;
        case Destination::ColorTable:
            for (char c : bytes)
                if (c == ';') {
                    m_colors.push_back(m_colorSet ? QColor(m_red, m_green, m_blue) : QColor());
                    m_red = m_green = m_blue = 0;
                    m_colorSet = false;
                }
            return;
        default:
            m_bytes.append(bytes.data(), bytes.size());
    }
}

void RtfParser::hexByte(int value) {
    if (m_skip > 0) {
        --m_skip;
        return;
    }
    if (m_state.destination == Destination::Picture) {
        m_picture.data.append(char(value));
        return;
    }
    m_bytes.append(char(value));
}

int RtfParser::codePageOfFont(int font) const {
    const auto found = m_fonts.constFind(font < 0 ? m_defaultFont : font);
    if (found != m_fonts.constEnd() && found->codePage != 0)
        return found->codePage;
    return m_codePage;
}

void RtfParser::flushBytes() {
    if (m_bytes.isEmpty())
        return;
    const int font =
        m_state.destination == Destination::FontTable ? m_fontBeingRead : m_state.chars.font;
    const QString decoded = m_codePages.decode(m_bytes, codePageOfFont(font));
    m_bytes.clear();
    addText(decoded);
}

void RtfParser::addChar(QChar c) {
    if (m_skip > 0) {
        --m_skip;
        return;
    }
    flushBytes();
    addText(QString(c));
}

void RtfParser::addText(const QString& text) {
    switch (m_state.destination) {
        case Destination::Text:
            break;
        case Destination::FontTable: {
            // A font's name ends at ';'.
            Font& font = m_fonts[m_fontBeingRead];
            for (QChar c : text) {
                if (c == QLatin1Char(';'))
                    font.name = font.name.trimmed();
                else if (font.name.size() < 256)
                    font.name += c;
            }
            return;
        }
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
    if (m_state.chars.hidden || text.isEmpty())
        return;
    if (!m_runFormatValid || !(m_runState == m_state.chars)) {
        m_runState = m_state.chars;
        m_runFormat = charFormat(m_runState);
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
        if (m_paragraph.runs.back().text.isEmpty())
            m_paragraph.runs.back() = marked;
        else
            m_paragraph.runs.push_back(marked);
        if (text.size() > 1)
            m_paragraph.runs.push_back({text.mid(1), m_runFormat, false});
        return;
    }
    m_paragraph.runs.back().text += text;
}

void RtfParser::bookmarkClosed() {
    const QString name = m_bookmarkName.trimmed();
    m_bookmarkName.clear();
    if (!name.isEmpty() && m_pendingBookmarks.size() < 64)
        m_pendingBookmarks.append(name);
}

void RtfParser::fieldResultStarts() {
    if (m_fields.empty())
        return;
    // HYPERLINK "target" [\l "anchor"] [other switches]
    const QString instruction = m_fields.back().instruction.trimmed();
    if (!instruction.startsWith(QLatin1String("HYPERLINK"), Qt::CaseInsensitive))
        return;
    QStringList arguments;
    QString current;
    bool quoted = false, inArgument = false;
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
    if (inArgument || quoted)
        arguments.append(current);
    QString target, anchor;
    for (int i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (argument.startsWith(QLatin1Char('\\')) && argument.size() == 2) {
            if (argument[1] == QLatin1Char('l') && i + 1 < arguments.size())
                anchor = arguments[++i];
            else if (i + 1 < arguments.size() && QStringLiteral("otm").contains(argument[1]))
                ++i;
        } else if (target.isEmpty()) {
            target = argument;
        }
    }
    if (!anchor.isEmpty())
        target += QLatin1Char('#') + anchor;
    m_state.chars.href = target;
}

void RtfParser::pictureClosed() {
    QByteArray suffix;
    QSize pixels;
    const QByteArray bytes = m_picture.documentBytes(&suffix, &pixels);
    const QSize shown = m_picture.shownSize(pixels);
    m_picture = RtfPicture();
    if (bytes.isEmpty() || m_state.destination != Destination::Text)
        return;
    m_shapePictureRead = true;
    const QString name =
        QStringLiteral("picture-%1.%2")
            .arg(QUuid::createUuid().toString(QUuid::Id128).left(12), QString::fromLatin1(suffix));
    DocumentStream::AddPicture(m_doc, name, bytes);
    QTextImageFormat format;
    format.merge(charFormat(m_state.chars));
    format.setObjectType(QTextFormat::ImageObject);
    format.setName(name);
    if (!shown.isEmpty()) {
        format.setWidth(shown.width());
        format.setHeight(shown.height());
    }
    m_paragraph.runs.push_back({QString(), format, true});
}

void RtfParser::finishDocument() {
    if (!m_paragraph.runs.empty() || !m_listText.isEmpty())
        endParagraph(m_state.paragraph.tableDepth());
    while (!m_sideTexts.empty()) sideTextEnds();
    m_tables.finish();
    writeNotes();
    if (m_rootFormatChanged || m_background.isValid()) {
        if (m_background.isValid() && m_backgroundShown)
            m_rootFormat.setBackground(m_background);
        m_doc.rootFrame()->setFrameFormat(m_rootFormat);
    }
    if (!m_title.trimmed().isEmpty())
        m_doc.setMetaInformation(QTextDocument::DocumentTitle, m_title.trimmed());
}
