/*
 * Writes the body of a document as RTF in document order. write starts writeItems at the root
 * frame. writeItems sends blocks to writeBlock, which writes the paragraph format, then the runs,
 * then the \par or \cell ending. It sends tables to writeTable and other frames back to itself,
 * with their format pushed on m_boxes. writeTable raises m_depth, and writeCell sets m_width to
 * each cell's width while the cell is written, so nested tables size themselves from their cell.
 * Character and block control words are cached per format index, and hyperlink fields and
 * bookmarks open within a paragraph are all closed at its end.
 */
#include "formats/RtfBody.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>
#include <QUrl>

#include "documents/DocumentStream.h"
#include "formats/RtfFormats.h"
#include "formats/RtfLists.h"
#include "formats/RtfOutput.h"
#include "formats/RtfPictureWriter.h"
#include "formats/RtfTableGrid.h"
#include "formats/RtfTables.h"

namespace {

constexpr int kListHanging = 360;  // twips the number or bullet hangs out of a list paragraph

// The format without a link's target and look (its underline and colour).
QTextCharFormat withoutLink(QTextCharFormat format) {
    // The foreground and underline are cleared along with the link properties, so the paragraph
    // mark does not keep the link's colour or underline.
    for (int property : {QTextFormat::IsAnchor, QTextFormat::AnchorHref, QTextFormat::AnchorName,
                         QTextFormat::ForegroundBrush, QTextFormat::TextUnderlineStyle,
                         QTextFormat::FontUnderline})
        format.clearProperty(property);
    return format;
}

}  // namespace

RtfBody::RtfBody(const QTextDocument& doc, RtfOutput& out, RtfTables& tables, RtfLists& lists,
                 int textWidth)
    : m_doc(doc),
      m_out(out),
      m_tables(tables),
      m_lists(lists),
      m_defaultFont(doc.defaultFont()),
      m_formats(doc.allFormats()),
      m_width(textWidth) {}

void RtfBody::write() {
    // An invalid block matches no real block, so every block outside a table ends with \par.
    writeItems(m_doc.rootFrame()->begin(), QTextBlock());
}

void RtfBody::writeItems(QTextFrame::iterator it, const QTextBlock& cellEnd) {
    for (; !it.atEnd(); ++it) {
        const QTextFrame* child = it.currentFrame();
        if (!child) {
            const QTextBlock block = it.currentBlock();
            // Only the cell's last block gets \cell; earlier blocks in the same cell end with
            // \par.
            writeBlock(block, block == cellEnd ? Ending::Cell : Ending::Paragraph);
        } else if (const auto* table = qobject_cast<const QTextTable*>(child)) {
            writeTable(table, m_width);
        } else {
            // While the frame's items are written, the frame's format is the last one on the
            // stack, which writeParagraphFormat draws as a box; it is popped afterwards.
            m_boxes.append(child->frameFormat());
            writeItems(child->begin(), QTextBlock());
            m_boxes.removeLast();
        }
    }
}

void RtfBody::writeBlock(const QTextBlock& block, Ending ending) {
    writeParagraphFormat(block);
    writeRuns(block);
    if (ending == Ending::Cell)
        m_out.control(m_depth > 1 ? "nestcell" : "cell");
    else if (block != m_doc.lastBlock())  // a \par there would add an empty paragraph
        m_out.control("par");
    m_out.raw("\r\n");
}

void RtfBody::writeParagraphFormat(const QTextBlock& block) {
    const QTextBlockFormat format = block.blockFormat();
    // \pard resets the paragraph properties, so each paragraph states its whole format.
    m_out.control("pard");
    if (m_depth > 0) {
        m_out.control("intbl");
        m_out.control("itap", m_depth);
    }
    // The indent is the number of indent levels times the document's indent width, converted by
    // Twips; a list adds its own levels.
    int indent = RtfFormats::Twips(format.indent() * m_doc.indentWidth());
    QTextList* list = block.textList();
    if (list) {
        m_lists.writeParagraph(m_out, list);
        indent += RtfFormats::Twips(list->format().indent() * m_doc.indentWidth());
    }
    // An indented paragraph has its format written afresh with that indent; otherwise the cached
    // controls, made with indent 0, are reused.
    if (indent)
        RtfFormats::WriteBlock(m_out, m_tables, format, indent);
    else
        m_out.controls(blockControls(block.blockFormatIndex(), format));
    // The first line hangs 360 twips to the left so that the number sits in the indent; this is
    // skipped when the block sets its own first-line indent.
    if (list && format.textIndent() == 0)
        m_out.control("fi", -kListHanging);
    // A break that the previous paragraph asked for after itself is written here as \pagebb,
    // unless this paragraph's own policy already includes PageBreak_AlwaysBefore.
    if (m_breakBefore && !(format.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore))
        m_out.control("pagebb");
    // This paragraph's after-break is kept for the next paragraph, so a break after the last
    // paragraph is never written.
    m_breakBefore = format.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysAfter;
    if (!m_boxes.isEmpty() && m_boxes.last().border() > 0) {
        const QTextFrameFormat& box = m_boxes.last();
        m_out.control("box");
        m_out.control("brdrs");
        // The border width is clamped to 1 to 75 twips.
        m_out.control("brdrw", qBound(1, RtfFormats::Twips(box.border()), 75));
        // A zero colour index writes no \brdrcf.
        if (const int color = m_tables.color(box.borderBrush().color()))
            m_out.control("brdrcf", color);
        m_out.control("brsp", RtfFormats::Twips(box.padding()));
    }
    // The paragraph mark takes the block's character format (an empty line's height), which
    // its text inherits. A mark is never part of a link: one that took a link's format (typed
    // just after the link) is written in the paragraph's own, without the link's look.
    m_out.control("plain");
    const int index = block.charFormatIndex();
    const QTextCharFormat mark = m_formats.at(index).toCharFormat();
    if (mark.isAnchor() && !mark.anchorHref().isEmpty())
        RtfFormats::WriteChar(m_out, m_tables, withoutLink(mark), m_defaultFont);
    else
        m_out.controls(runFormat(index, m_formats.at(index)).controls);
    if (list)
        RtfLists::WriteListText(m_out, block, m_tables.font(m_defaultFont.family()));
}

void RtfBody::writeRuns(const QTextBlock& block) {
    const QString text = block.text();
    QString link;  // the target of the field open now
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        const int index = fragment.charFormatIndex();
        const RunFormat& format = runFormat(index, m_formats.at(index));
        const QString& href = format.href;
        // Neighbouring fragments with the same target share one field; a change writes "}}" to
        // close the old field and opens a new one.
        if (href != link) {
            if (!link.isEmpty())
                m_out.raw("}}");
            link = href;
            if (!link.isEmpty())
                writeLinkInstruction(link);
        }
        // Bookmarks this run does not carry are closed first; a name that stays across fragments
        // is opened only once.
        closeBookmarks(format.names);
        for (const QString& name : format.names)
            if (!m_openBookmarks.contains(name)) {
                m_out.destination("bkmkstart");
                m_out.text(name);
                m_out.close();
                m_openBookmarks.append(name);
            }
        const int start = fragment.position() - block.position();
        if (format.picture) {
            const QTextImageFormat picture = m_formats.at(index).toImageFormat();
            // Each character of a picture fragment is one picture, so a fragment of length 2
            // writes the picture twice.
            for (int i = 0; i < fragment.length(); ++i) writePicture(picture);
            continue;
        }
        if (format.object)
            continue;  // an object of the editor's own, which RTF cannot carry
        // The run gets its own group, so its control words do not carry over to the next run.
        m_out.open();
        m_out.controls(format.controls);
        m_out.text(QStringView(text).mid(start, fragment.length()));
        m_out.close();
    }
    // Fields and bookmarks are closed here, so none spans two paragraphs.
    if (!link.isEmpty())
        m_out.raw("}}");
    closeBookmarks({});
}

void RtfBody::writeLinkInstruction(const QString& href) {
    // The field result group is left open and is closed by the "}}" in writeRuns.
    m_out.raw("{\\field{\\*\\fldinst{HYPERLINK ");
    QString target = href;
    if (target.startsWith(QLatin1Char('#'))) {
        // A place in this document: its bookmark.
        target.remove(0, 1);
        // In the output this is an escaped backslash followed by l, so "#intro" gives the
        // instruction HYPERLINK \l "intro".
        m_out.raw("\\\\l ");
    }
    // Inside the quotes a backslash is doubled and a quote cannot appear.
    target.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    // For example, a"b becomes a%22b.
    target.replace(QLatin1Char('"'), QLatin1String("%22"));
    m_out.raw('"');
    m_out.text(target);
    m_out.raw("\"}}{\\fldrslt");
    // The space ends the \fldrslt control word, so the text that follows is not read as part of
    // it.
    m_out.raw(' ');
}

void RtfBody::closeBookmarks(const QStringList& kept) {
    // i advances only past a kept name; removeAt shifts the next name into place at i.
    for (qsizetype i = 0; i < m_openBookmarks.size();) {
        if (kept.contains(m_openBookmarks[i])) {
            ++i;
            continue;
        }
        m_out.destination("bkmkend");
        m_out.text(m_openBookmarks[i]);
        m_out.close();
        m_openBookmarks.removeAt(i);
    }
}

void RtfBody::writePicture(const QTextImageFormat& format) {
    const QByteArray bytes = DocumentStream::PictureBytes(m_doc, format.name());
    // When no bytes come back, the picture is left out.
    if (!bytes.isEmpty())
        RtfPictureWriter::Write(m_out, bytes, QSizeF(format.width(), format.height()));
}

void RtfBody::writeTable(const QTextTable* table, int width) {
    // m_depth is 1 for a table outside any table, and higher for a nested one.
    ++m_depth;
    const RtfTableGrid grid(table, width);
    for (int row = 0; row < table->rows(); ++row) {
        // An outer table's row definition comes before its cells; a nested row's definition comes
        // after its cells, in a nesttableprops group that ends with \nestrow, followed by a
        // \nonesttables paragraph.
        if (m_depth == 1)
            RtfTableGrid::WriteRow(m_out, m_tables, table, row, grid.edges());
        for (int column = 0; column < table->columns(); ++column) {
            const QTextTableCell cell = table->cellAt(row, column);
            if (cell.row() == row && cell.column() == column)
                writeCell(cell, grid.width(column, cell.columnSpan()));
            else
                writeEmptyCell();
        }
        if (m_depth == 1) {
            m_out.control("row");
        } else {
            m_out.destination("nesttableprops");
            RtfTableGrid::WriteRow(m_out, m_tables, table, row, grid.edges());
            m_out.control("nestrow");
            m_out.close();
            m_out.open();
            m_out.control("nonesttables");
            m_out.control("par");
            m_out.close();
        }
        m_out.raw("\r\n");
    }
    --m_depth;
}

void RtfBody::writeCell(const QTextTableCell& cell, int width) {
    // The outer width is saved and restored, so a nested table measures against its cell only
    // while that cell is written.
    const int outer = m_width;
    m_width = width;
    // The block at the cell's last cursor position is the one that ends with \cell.
    writeItems(cell.begin(), cell.lastCursorPosition().block());
    m_width = outer;
}

void RtfBody::writeEmptyCell() {
    // An empty cell still needs \intbl and \itap to lie in the right table.
    m_out.control("pard");
    m_out.control("intbl");
    m_out.control("itap", m_depth);
    m_out.control(m_depth > 1 ? "nestcell" : "cell");
}

const RtfBody::RunFormat& RtfBody::runFormat(int index, const QTextFormat& any) {
    // Each format index is built once; later runs with the same index reuse the cached result.
    auto found = m_runFormats.find(index);
    if (found != m_runFormats.end())
        return found.value();
    const QTextCharFormat format = any.toCharFormat();
    RunFormat run;
    // The control words are written into run.controls, and the whole run is then stored in the
    // cache.
    RtfOutput out(run.controls);
    RtfFormats::WriteChar(out, m_tables, format, m_defaultFont);
    if (format.isAnchor()) {
        run.href = format.anchorHref();
        run.names = format.anchorNames();
    }
    run.picture = format.isImageFormat();
    // An image format also has an object type, so writeRuns tests picture before object.
    run.object = format.objectType() != QTextFormat::NoObject;
    return m_runFormats.insert(index, run).value();
}

const QByteArray& RtfBody::blockControls(int index, const QTextBlockFormat& format) {
    auto found = m_blockControls.find(index);
    if (found == m_blockControls.end()) {
        QByteArray words;
        RtfOutput out(words);
        // Indent 0, because the cached controls serve only paragraphs without an added indent.
        RtfFormats::WriteBlock(out, m_tables, format, 0);
        found = m_blockControls.insert(index, words);
    }
    return found.value();
}
