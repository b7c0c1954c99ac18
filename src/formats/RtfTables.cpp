/*
 * Hands out font and colour numbers by first use, with hashes to find repeats, and writes both
 * tables in number order. The constructor registers the default family first, so that family gets
 * number 0.
 */
#include "formats/RtfTables.h"

#include "formats/RtfOutput.h"

RtfTables::RtfTables(const QString& defaultFamily) {
    font(defaultFamily);
}

int RtfTables::font(const QString& family) {
    const auto found = m_fontNumbers.constFind(family);
    if (found != m_fontNumbers.cend())
        return found.value();
    // The number is taken before the append, so font numbers match list indexes starting at 0.
    const int number = int(m_fonts.size());
    m_fonts.append(family);
    m_fontNumbers.insert(family, number);
    return number;
}

int RtfTables::color(const QColor& color) {
    if (!color.isValid() || color.alpha() == 0)
        return 0;
    // The key is the colour forced opaque, so colours that differ only in alpha share one number.
    const QRgb rgb = color.rgb() | 0xff000000u;
    const auto found = m_colorNumbers.constFind(rgb);
    if (found != m_colorNumbers.cend())
        return found.value();
    m_colors.append(rgb);
    // Taken after the append, so the first colour gets 1. Entry 0 is the lone ';' written first.
    const int number = int(m_colors.size());
    m_colorNumbers.insert(rgb, number);
    return number;
}

void RtfTables::write(RtfOutput& out) const {
    out.open();
    out.control("fonttbl");
    for (qsizetype i = 0; i < m_fonts.size(); ++i) {
        out.open();
        out.control("f", i);
        out.control("fnil");
        out.control("fcharset", 0);
        // An empty family is written as Arial.
        out.text(m_fonts[i].isEmpty() ? QStringLiteral("Arial") : m_fonts[i]);
        out.raw(";}");
    }
    out.close();
    out.open();
    out.control("colortbl");
    out.raw(';');
    for (QRgb rgb : m_colors) {
        out.control("red", qRed(rgb));
        out.control("green", qGreen(rgb));
        out.control("blue", qBlue(rgb));
        out.raw(';');
    }
    out.close();
    out.raw("\r\n");
}
