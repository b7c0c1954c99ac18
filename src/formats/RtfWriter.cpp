/*
 * Write renders the body into its own buffer first, because that pass fills the font, colour and
 * list tables. It then writes the header: tables, lists, generator, an optional title, margins and
 * background. Finally it appends the body and closes the outer group.
 */
#include "formats/RtfWriter.h"

#include <QTextDocument>

#include "formats/RtfBody.h"
#include "formats/RtfLists.h"
#include "formats/RtfOutput.h"
#include "formats/RtfPage.h"
#include "formats/RtfTables.h"

namespace RtfWriter {

QByteArray Write(const QTextDocument& doc) {
    // The body goes first: it fills the font, colour and list tables the header holds.
    RtfTables tables(doc.defaultFont().family());
    RtfLists lists;
    const RtfPage::Margins margins = RtfPage::MarginsOf(doc);
    QByteArray body;
    // Only a capacity guess: three bytes per character plus room for markup.
    body.reserve(qsizetype(doc.characterCount()) * 3 + 4096);
    RtfOutput bodyOut(body);
    // The text width handed to the body is the paper width less both side margins.
    RtfBody(doc, bodyOut, tables, lists, RtfPage::kPaperWidth - margins.left - margins.right)
        .write();

    QByteArray rtf;
    rtf.reserve(body.size() + 8192);
    RtfOutput out(rtf);
    out.raw("{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\r\n");
    tables.write(out);
    lists.write(out);
    out.raw("{\\*\\generator Folionest;}");
    const QString title = doc.metaInformation(QTextDocument::DocumentTitle);
    if (!title.isEmpty()) {
        out.raw("{\\info{\\title ");
        out.text(title);
        out.raw("}}");
    }
    RtfPage::WriteMargins(out, margins);
    out.raw("\r\n");
    RtfPage::WriteBackground(out, doc);
    rtf.append(body);
    // This brace closes the group opened by {\rtf1.
    rtf.append("}\r\n");
    return rtf;
}

}  // namespace RtfWriter
