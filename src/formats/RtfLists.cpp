/*
 * Writes the lists of a Qt text document as RTF. writeParagraph numbers each QTextList the first
 * time one of its paragraphs is written and emits its \ls and \ilvl. WriteListText writes the
 * visible number or bullet ahead of a list paragraph. write emits the list table and the override
 * table for every list numbered so far, so it must run after all paragraphs. Each list gets nine
 * levels; its own indent picks its level, and only that level carries its start number.
 */
#include "formats/RtfLists.h"

#include <QTextBlock>
#include <QTextList>

#include "documents/ParagraphProperties.h"
#include "formats/RtfOutput.h"

namespace {

constexpr int kLevels = 9;
constexpr int kLevelIndent = 360;  // twips per level, as word processors lay lists out

// \levelnfc of a list style: 0 decimal, 1/2 upper/lower roman, 3/4 upper/lower letter, 23 bullet.
int numberFormat(QTextListFormat::Style style) {
    switch (style) {
        case QTextListFormat::ListDecimal:
            return 0;
        case QTextListFormat::ListUpperRoman:
            return 1;
        case QTextListFormat::ListLowerRoman:
            return 2;
        case QTextListFormat::ListUpperAlpha:
            return 3;
        case QTextListFormat::ListLowerAlpha:
            return 4;
        default:
            return 23;
    }
}

char16_t bulletOf(QTextListFormat::Style style) {
    switch (style) {
        case QTextListFormat::ListCircle:
            return 0x25e6;
        case QTextListFormat::ListSquare:
            return 0x25aa;
        default:
            return 0x2022;
    }
}

// The \levelnumbers and \leveltext of a level: the text's length, then the text with the
// level's number as the placeholder byte.
void writeLevelText(RtfOutput& out, const QTextListFormat& format, int level) {
    const QTextListFormat::Style style = format.style();
    // Bullet styles write a level text of one character, the bullet itself, and list no number
    // positions.
    if (numberFormat(style) == 23) {
        out.raw("{\\leveltext\\'01");
        out.text(QString(QChar(bulletOf(style))));
        out.raw(";}{\\levelnumbers;}");
        return;
    }
    const QString prefix = format.numberPrefix();
    // Qt draws "." after the number when the list sets no suffix.
    const QString suffix = format.hasProperty(QTextFormat::ListNumberSuffix) ? format.numberSuffix()
                                                                             : QStringLiteral(".");
    // The level text starts with its own length: the prefix, one placeholder and the suffix. For
    // example, no prefix and the suffix "." give 0 + 1 + 1 = 2, written as \'02. The cap at 255
    // keeps the length within two hex digits.
    const qsizetype length = qMin<qsizetype>(prefix.size() + 1 + suffix.size(), 255);
    const char hex[] = "0123456789abcdef";
    const char lengthByte[] = {'\\', '\'', hex[length >> 4], hex[length & 15], 0};
    out.raw("{\\leveltext");
    out.raw(lengthByte);
    out.text(prefix);
    // The placeholder byte is the level index, \'00 to \'08; a single hex digit works because
    // kLevels is 9.
    const char placeholder[] = {'\\', '\'', '0', hex[level], 0};
    out.raw(placeholder);
    out.text(suffix);
    out.raw(";}{\\levelnumbers");
    // \levelnumbers gives the 1-based position of the placeholder within the text. For example,
    // after the prefix "(" it is 2.
    const qsizetype position = qMin<qsizetype>(prefix.size() + 1, 255);
    const char positionByte[] = {'\\', '\'', hex[position >> 4], hex[position & 15], 0};
    out.raw(positionByte);
    out.raw(";}");
}

void writeLevel(RtfOutput& out, const QTextListFormat& format, int level) {
    out.open();
    out.control("listlevel");
    out.control("levelnfc", numberFormat(format.style()));
    out.control("levelnfcn", numberFormat(format.style()));
    out.control("leveljc", 0);
    out.control("leveljcn", 0);
    out.control("levelfollow", 0);
    const int start = format.hasProperty(ParagraphProperties::ListStart)
                          ? format.intProperty(ParagraphProperties::ListStart)
                          : 1;
    out.control("levelstartat", start);
    writeLevelText(out, format, level);
    out.control("fi", -kLevelIndent);
    out.control("li", kLevelIndent * (level + 1));
    out.control("lin", kLevelIndent * (level + 1));
    out.close();
}

}  // namespace

void RtfLists::writeParagraph(RtfOutput& out, QTextList* list) {
    // An unseen list reads as 0, which marks it as new. Numbers start at 1 and follow the order in
    // which lists first appear.
    int number = m_numbers.value(list);
    if (!number) {
        m_lists.append(list);
        number = int(m_lists.size());
        m_numbers.insert(list, number);
    }
    out.control("ls", number);
    // Qt counts indents from 1 and RTF counts levels from 0. The result is clamped to the nine
    // levels that write emits.
    out.control("ilvl", qBound(0, list->format().indent() - 1, kLevels - 1));
}

void RtfLists::WriteListText(RtfOutput& out, const QTextBlock& block, int font) {
    QTextList* list = block.textList();
    if (!list)
        return;
    // Not ignorable: a reader without lists shows it, one with lists skips it.
    out.open();
    out.control("listtext");
    out.control("pard");
    out.control("plain");
    out.control("f", font);
    const QTextListFormat::Style style = list->format().style();
    // Bullets show the bullet character. Numbered items show Qt's item text for this block, such
    // as "3." for a decimal list's third item.
    out.text(numberFormat(style) == 23 ? QString(QChar(bulletOf(style))) : list->itemText(block));
    out.control("tab");
    out.close();
}

void RtfLists::write(RtfOutput& out) const {
    if (m_lists.isEmpty())
        return;
    out.destination("listtable");
    // List i gets \listid 2000 + i here and \ls i + 1 in the override table. This matches the
    // number writeParagraph gave it from its position in m_lists.
    for (qsizetype i = 0; i < m_lists.size(); ++i) {
        const QTextListFormat format = m_lists[i]->format();
        const int own = qBound(0, format.indent() - 1, kLevels - 1);
        out.open();
        out.control("list");
        out.control("listtemplateid", 1000 + i);
        for (int level = 0; level < kLevels; ++level) {
            QTextListFormat shown = format;
            // Only the list's own level keeps a start other than 1; the other eight levels fall
            // back to starting at 1.
            if (level != own)
                shown.clearProperty(ParagraphProperties::ListStart);
            writeLevel(out, shown, level);
        }
        out.control("listid", 2000 + i);
        out.close();
    }
    out.close();
    out.destination("listoverridetable");
    for (qsizetype i = 0; i < m_lists.size(); ++i) {
        out.open();
        out.control("listoverride");
        out.control("listid", 2000 + i);
        out.control("listoverridecount", 0);
        out.control("ls", i + 1);
        out.close();
    }
    out.close();
    out.raw("\r\n");
}
