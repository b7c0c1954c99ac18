/*
 * Builds the colour table from \colortbl: \red, \green and \blue fill the pending entry and each
 * ';' in the text appends it, so an entry without components becomes an invalid, automatic colour.
 */
#include "formats/RtfColorTable.h"

QColor RtfColorTable::color(int index) const {
    if (index <= 0 || index >= int(m_colors.size()))
        return {};
    return m_colors[index];
}

// For ";\red255\green0\blue0;" the first ';' appends an invalid colour at index 0 and the second
// appends red at index 1.
void RtfColorTable::addText(QByteArrayView bytes) {
    for (char c : bytes)
        if (c == ';') {
            m_colors.push_back(m_set ? QColor(m_components[0], m_components[1], m_components[2])
                                     : QColor());
            m_components[0] = m_components[1] = m_components[2] = 0;
            m_set = false;
        }
}

void RtfColorTable::component(const RtfWord& word) {
    m_components[word.value] = qBound(0, word.param, 255);
    m_set = true;
}
