#pragma once

#include <QHash>
#include <utility>
#include <vector>

#include "formats/RtfContent.h"
#include "formats/RtfKeywords.h"
#include "formats/RtfState.h"

// The list table (\listtable) and the list override table (\listoverridetable), and the list
// each paragraph belongs to: one named by \ls, or old-style numbering (\pn), where paragraphs of
// one kind in a row make one list.
class RtfListTable : public RtfWordHandlers {
public:
    // Gives paragraph the list its settings name, if any.
    void setListOf(RtfContent::Paragraph& paragraph, const RtfParagraphState& state);

    // In the list table:
    void list(const RtfWord& word);         // \list
    void listId(const RtfWord& word);       // \listid
    void level(const RtfWord& word);        // \listlevel
    void levelFormat(const RtfWord& word);  // \levelnfc, \levelnfcn
    void levelStart(const RtfWord& word);   // \levelstartat
    // In the list override table:
    void overrideStart(const RtfWord& word);   // \listoverride
    void overrideListId(const RtfWord& word);  // \listid
    void overrideNumber(const RtfWord& word);  // \ls

private:
    struct Level {
        int numberFormat = 0;  // \levelnfc
        int start = 1;
    };
    using Levels = std::vector<Level>;

    // The list is known under its id as far as read so far.
    void keepListRead();

    QHash<int, Levels> m_lists;  // by \listid
    std::vector<std::pair<int, Levels>> m_listsBeingRead;
    QHash<int, int> m_listOfOverride;  // \ls -> \listid
    int m_overrideList = 0;
    int m_numberingKey = 0;
    int m_lastNumbering = 0;  // the style and level of the previous paragraph's \pn list
};
