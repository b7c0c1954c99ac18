#pragma once

#include <QColor>
#include <QString>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextListFormat>
#include <memory>
#include <vector>

// What the RTF reader collects before it writes a document: paragraphs of formatted runs and
// tables of cells that hold such paragraphs (and nested tables). RTF names a table's shape only
// row by row, so a table is written once its last row is read.
namespace RtfContent {

struct Run {
    QString text;
    QTextCharFormat format;  // a QTextImageFormat for a picture (text empty)
    bool picture = false;
};

struct Paragraph {
    QTextBlockFormat block;
    QTextCharFormat blockChar;
    std::vector<Run> runs;
    // The list the paragraph belongs to: a key that is the same for the paragraphs of one list,
    // 0 for none, and its format.
    int listKey = 0;
    QTextListFormat list;
};

struct Table;

// A paragraph or, when table is set, a table.
struct Block {
    Paragraph paragraph;
    std::unique_ptr<Table> table;
};

struct Border {
    double width = 0;  // points; 0 with style None: no border
    int style = 0;     // QTextFrameFormat::BorderStyle
    QColor color;
    bool set = false;
};

// The settings of one cell from the row's definition (\clXXX ... \cellx).
struct CellDef {
    int right = 0;                                               // twips from the row's origin
    bool mergeFirst = false, mergeNext = false;                  // \clmgf, \clmrg
    bool verticalMergeFirst = false, verticalMergeNext = false;  // \clvmgf, \clvmrg
    Border borders[4];                                           // left, top, right, bottom
    QColor background;
    int verticalAlignment = -1;  // QTextCharFormat::VerticalAlignment, -1 for the default
};

struct RowDef {
    int left = 0;  // \trleft
    int gap = 0;   // \trgaph: half the space between cells
    std::vector<CellDef> cells;
};

struct Cell {
    std::vector<Block> blocks;
};

struct Row {
    // Rows of one definition share it; never null.
    std::shared_ptr<const RowDef> def = std::make_shared<RowDef>();
    std::vector<Cell> cells;
};

struct Table {
    std::vector<Row> rows;
};

}  // namespace RtfContent
