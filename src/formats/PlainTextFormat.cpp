/*
 * Reads plain text into a document with one paragraph per line, and writes a document back as
 * lines. appendFrame walks a frame in order: it sends tables to appendTable, which gives one
 * tab-separated line per row through cellText, and sends other frames back into itself. blockText
 * flattens each paragraph. Write joins the lines with CR LF and encodes them through Windows1252
 * or as little-endian UTF-16 behind the FF FE mark.
 */
#include "formats/PlainTextFormat.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

#include "config/Windows1252.h"
#include "formats/DocumentLimits.h"
#include "formats/TextEncoding.h"

namespace {

constexpr QChar kPicture(QChar::ObjectReplacementCharacter);

// A paragraph's text without pictures; a line separator inside it ends a line.
QString blockText(const QTextBlock& block, const QString& lineBreak) {
    QString text = block.text();
    text.remove(kPicture);
    // In body text a line separator becomes CR LF, giving a line of its own; in a cell it becomes
    // a blank, so the row stays on one line.
    text.replace(QChar::LineSeparator, lineBreak);
    return text;
}

QString cellText(const QTextTableCell& cell) {
    QStringList paragraphs;
    for (auto it = cell.begin(); !it.atEnd(); ++it) {
        // A table nested in the cell is left out of the row's line.
        if (it.currentBlock().isValid())
            paragraphs << blockText(it.currentBlock(), QStringLiteral(" "));
    }
    return paragraphs.join(QLatin1Char(' '));
}

void appendFrame(const QTextFrame* frame, QStringList& lines);

void appendTable(const QTextTable* table, QStringList& lines) {
    for (int row = 0; row < table->rows(); ++row) {
        QStringList cells;
        for (int column = 0; column < table->columns(); ++column) {
            // In a row whose cells 0 and 1 are merged, cellAt(0, 1) returns the cell at column 0,
            // so the row has one field fewer.
            const QTextTableCell cell = table->cellAt(row, column);
            // A merged cell is written once, in its first row and column.
            if (cell.row() == row && cell.column() == column)
                cells << cellText(cell);
        }
        lines << cells.join(QLatin1Char('\t'));
    }
}

void appendFrame(const QTextFrame* frame, QStringList& lines) {
    for (auto it = frame->begin(); !it.atEnd(); ++it) {
        if (const QTextFrame* child = it.currentFrame()) {
            if (const auto* table = qobject_cast<const QTextTable*>(child))
                appendTable(table, lines);
            else
                appendFrame(child, lines);
        } else if (it.currentBlock().isValid()) {
            // A frame that is not a table adds no line of its own; only its paragraphs appear.
            lines << blockText(it.currentBlock(), QStringLiteral("\r\n"));
        }
    }
}

}  // namespace

namespace PlainTextFormat {

void Read(const QByteArray& bytes, QTextDocument& doc) {
    QString text = TextEncoding::Decode(bytes);
    DocumentLimits::CheckText(text);
    // CR LF is replaced before a lone CR; in the other order "a\r\nb" would become "a\n\nb", with
    // an empty paragraph between the lines.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // setPlainText makes one block per '\n'.
    doc.setPlainText(text);
}

QByteArray Write(const QTextDocument& doc, Output output) {
    QStringList lines;
    appendFrame(doc.rootFrame(), lines);
    // No CR LF follows the last line.
    const QString text = lines.join(QLatin1String("\r\n"));
    if (output == Output::SingleByte)
        return Windows1252::Encode(text);
    QByteArray bytes("\xFF\xFE");
    for (const QChar c : text) {
        // Low byte first: 'A' (0x0041) is written as 41 00. A character outside the BMP is already
        // two QChars (a surrogate pair), and each is written as its own unit.
        bytes.append(static_cast<char>(c.unicode() & 0xFF));
        bytes.append(static_cast<char>(c.unicode() >> 8));
    }
    return bytes;
}

}  // namespace PlainTextFormat
