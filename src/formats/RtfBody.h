#pragma once

#include <QFont>
#include <QHash>
#include <QStringList>
#include <QTextFormat>
#include <QTextFrame>
#include <QTextFrameFormat>

class QTextBlock;
class QTextBlockFormat;
class QTextDocument;
class QTextImageFormat;
class QTextTable;
class QTextTableCell;
class RtfLists;
class RtfOutput;
class RtfTables;

// The body of an RTF file: the paragraphs, tables (nested ones with \itap and \nestcell),
// frames, runs, hyperlink fields, bookmarks and pictures of a document, in document order.
class RtfBody {
public:
    // textWidth: the width in twips between the page margins.
    RtfBody(const QTextDocument& doc, RtfOutput& out, RtfTables& tables, RtfLists& lists,
            int textWidth);

    void write();

private:
    // What ends a paragraph: \par outside tables, \cell or \nestcell as a cell's last one.
    enum class Ending { Paragraph, Cell };

    // The blocks, tables and frames from it on; the block cellEnd ends its table cell.
    void writeItems(QTextFrame::iterator it, const QTextBlock& cellEnd);
    void writeBlock(const QTextBlock& block, Ending ending);
    void writeParagraphFormat(const QTextBlock& block);
    void writeRuns(const QTextBlock& block);
    void writeLinkInstruction(const QString& href);
    void writePicture(const QTextImageFormat& format);
    void closeBookmarks(const QStringList& kept);
    void writeTable(const QTextTable* table, int width);
    void writeCell(const QTextTableCell& cell, int width);
    void writeEmptyCell();
    // What a run needs of its character format, taken once per format of the document.
    struct RunFormat {
        QByteArray controls;
        QString href;       // a hyperlink's target
        QStringList names;  // the bookmarks it marks
        bool picture = false;
        bool object = false;  // an object other than a picture
    };
    const RunFormat& runFormat(int index, const QTextFormat& format);
    // The control words of a block format, made once per format of the document.
    const QByteArray& blockControls(int index, const QTextBlockFormat& format);

    const QTextDocument& m_doc;
    RtfOutput& m_out;
    RtfTables& m_tables;
    RtfLists& m_lists;
    QFont m_defaultFont;
    const QList<QTextFormat> m_formats;  // the document's, by index
    int m_width;      // twips a table of relative width shares: the page's, or its cell's
    int m_depth = 0;  // tables around the text written now
    QList<QTextFrameFormat> m_boxes;  // frames drawn around the paragraphs written now
    // By the document's format index.
    QHash<int, RunFormat> m_runFormats;
    QHash<int, QByteArray> m_blockControls;
    QStringList m_openBookmarks;
    bool m_breakBefore = false;  // the previous paragraph asked for a page break after it
};
