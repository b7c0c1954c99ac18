#pragma once

#include <QColor>
#include <QHash>
#include <QList>
#include <QStringList>

class RtfOutput;

// The font and colour tables of an RTF file, filled while the body is written: each font
// family and colour gets its number on first use. Font 0 is the document's default font;
// colour 0 is "automatic", so real colours count from 1.
class RtfTables {
public:
    explicit RtfTables(const QString& defaultFamily);

    int font(const QString& family);
    // 0 for an invalid or fully transparent colour (automatic).
    int color(const QColor& color);

    // {\fonttbl ...}{\colortbl ...}
    void write(RtfOutput& out) const;

private:
    QStringList m_fonts;
    QHash<QString, int> m_fontNumbers;
    QList<QRgb> m_colors;
    QHash<QRgb, int> m_colorNumbers;
};
