#pragma once

class QTextDocument;
class RtfOutput;

// The document-wide settings of an RTF file: page margins and the page background.
namespace RtfPage {

// The page is A4 unless the document says otherwise; it does not keep a paper size.
inline constexpr int kPaperWidth = 11906;  // twips
// The program's print margin, 20 mm, for documents that set none of their own.
inline constexpr int kDefaultMargin = 1134;  // twips

struct Margins {
    int left, top, right, bottom;  // twips
};

// The root frame's margins; Qt's screen margin (documentMargin) counts as none set.
Margins MarginsOf(const QTextDocument& doc);
void WriteMargins(RtfOutput& out, const Margins& margins);
// {\*\background ...} and \viewbksp1 for a document with a background colour or picture.
void WriteBackground(RtfOutput& out, const QTextDocument& doc);

}  // namespace RtfPage
