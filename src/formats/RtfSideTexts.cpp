// Footnotes and text boxes: text written inside a paragraph that does not belong to it. The
// editor has neither, so a footnote's text goes to the end of the document, numbered, with its
// mark kept where it stands, and a text box's paragraphs go where its shape stands, before the
// paragraph that holds it.
#include "formats/RtfParser.h"

void RtfParser::sideTextStarts(SideText::Kind kind) {
    SideText side;
    side.kind = kind;
    side.depth = int(m_stack.size());
    side.anchorDepth = m_state.paragraph.tableDepth();
    side.anchor = std::move(m_paragraph);
    side.anchorListText = std::move(m_listText);
    if (kind == SideText::Kind::Footnote) {
        side.note = int(m_notes.size());
        m_notes.emplace_back();
        m_noteNumbered.push_back(false);
    }
    m_paragraph = RtfContent::Paragraph();
    m_listText.clear();
    m_state.chars.href.clear();  // a link's result holding it does not make it a link
    m_runFormatValid = false;
    m_sideTexts.push_back(std::move(side));
}

void RtfParser::sideTextEnds() {
    // Called while the group's own state is still in force: a last paragraph without \par
    // keeps its format.
    if (!m_paragraph.runs.empty() || !m_listText.isEmpty())
        endParagraph(m_state.paragraph.tableDepth());
    SideText side = std::move(m_sideTexts.back());
    m_sideTexts.pop_back();
    m_paragraph = std::move(side.anchor);
    m_listText = std::move(side.anchorListText);
    m_runFormatValid = false;
}

int RtfParser::openNote() const {
    for (auto side = m_sideTexts.rbegin(); side != m_sideTexts.rend(); ++side)
        if (side->kind == SideText::Kind::Footnote)
            return side->note;
    return -1;
}

QString RtfParser::footnoteMark() const {
    // In the text, \chftn stands just before the footnote it numbers; in a footnote, it is the
    // footnote's own number.
    const int note = openNote();
    return QString::number(note >= 0 ? note + 1 : int(m_notes.size()) + 1);
}

void RtfParser::writeNotes() {
    for (size_t note = 0; note < m_notes.size(); ++note) {
        std::vector<RtfContent::Paragraph>& paragraphs = m_notes[note];
        if (paragraphs.empty())
            paragraphs.emplace_back();
        if (!m_noteNumbered[note]) {
            RtfContent::Paragraph& first = paragraphs.front();
            QTextCharFormat format = first.blockChar;
            format.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
            first.runs.insert(first.runs.begin(),
                              {QString::number(note + 1) + QLatin1Char(' '), format, false});
        }
        for (RtfContent::Paragraph& paragraph : paragraphs)
            m_tables.addParagraph(std::move(paragraph), 0);
    }
    m_notes.clear();
    m_noteNumbered.clear();
}
