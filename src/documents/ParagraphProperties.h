#pragma once

#include <QTextFormat>

// Paragraph settings Qt's text formats have no property for. They are kept as user properties,
// so the document stream stores them with the format.
namespace ParagraphProperties {

// Block format: the leader character of each tab stop, a QString parallel to the
// TabPositions list (a space for none). Qt draws no leaders; the choice is kept.
inline constexpr int TabLeaders = QTextFormat::UserProperty + 0x210;
// Block format: keep the paragraph's lines on one page (bool). Not QTextFormat's
// BlockNonBreakableLines: Qt takes that for "never wrap the lines", like <pre>. Qt's pagination
// does not honour it; the setting is kept.
inline constexpr int KeepLinesTogether = QTextFormat::UserProperty + 0x214;
// Block format: keep the paragraph on one page with the next (bool). Qt's pagination does not
// honour it; the setting is kept.
inline constexpr int KeepWithNext = QTextFormat::UserProperty + 0x211;
// Frame format: marks a frame drawn around paragraphs as their border; the value is the
// border type chosen (ParagraphBorderDialog::BorderType).
inline constexpr int BorderType = QTextFormat::UserProperty + 0x212;

// List format: the number the list starts counting at. Qt 6.6 and later read this property as
// QTextFormat::ListStart and number from it; Qt 6.4 has no such property and numbers every list
// from 1, but keeps the value with the list.
inline constexpr int ListStart = 0x3004;

}  // namespace ParagraphProperties
