#pragma once

#include <QByteArrayView>
#include <QColor>
#include <vector>

#include "formats/RtfKeywords.h"

// The colour table (\colortbl): colours by their index, 0 being "automatic".
class RtfColorTable : public RtfWordHandlers {
public:
    // The colour of index; invalid for 0 ("automatic") and for an index the table lacks.
    QColor color(int index) const;

    // \colortbl starts the table again.
    void clear() { m_colors.clear(); }
    // Text of the table: each ';' ends a colour.
    void addText(QByteArrayView bytes);

    // \red, \green, \blue (value 0, 1, 2).
    void component(const RtfWord& word);

private:
    std::vector<QColor> m_colors;
    int m_components[3] = {0, 0, 0};
    bool m_set = false;  // a component was given: the entry is a colour, not "automatic"
};
