#pragma once

#include <QByteArray>
#include <QColor>
#include <QHash>
#include <QString>
#include <vector>

#include "formats/RtfCodePages.h"
#include "formats/RtfContent.h"
#include "formats/RtfDocumentBuilder.h"
#include "formats/RtfPicture.h"
#include "formats/RtfReader.h"
#include "formats/RtfState.h"
#include "formats/RtfTableStack.h"
#include "formats/RtfTokenizer.h"

class QTextDocument;

// Reads RTF tokens into a document: the group stack (an explicit one, never recursion), the
// destinations, and the control words. Text is collected as paragraphs and written as soon as
// it is complete; tables once they are closed.
class RtfParser {
public:
    RtfParser(QTextDocument& doc, const RtfReader::Options& options);

    // Reads the whole of rtf, which must begin with "{\rtf".
    bool parse(const QByteArray& rtf, QString* error);

    // Groups nested deeper than this are read as part of the deepest one.
    static constexpr int kMaxDepth = 512;

private:
    enum class Destination {
        Text,
        Skip,
        FontTable,
        ColorTable,
        ListTable,
        ListOverrideTable,
        Picture,
        FieldInstruction,
        Bookmark,
        ListText,
        Numbering,  // \pn
        Title,
        Background,
        ShapeName,
        ShapeValue,
        Object,  // an object or shape: only its \result (\shprslt) is read
    };

    struct Group {
        Destination destination = Destination::Text;
        RtfCharState chars;
        RtfParagraphState paragraph;
        int unicodeSkip = 1;   // \uc
        bool starred = false;  // \* seen and the first word not yet
        bool firstWord = true;
    };

    struct Font {
        QString name;
        int codePage = 0;
    };
    struct ListLevel {
        int numberFormat = 0;  // \levelnfc
        int start = 1;
    };
    struct Field {
        int depth = 0;
        QString instruction;
    };
    // Text that stands outside the run of the page: a footnote, written at the end of the
    // document, or a text box, written where its shape stands. The paragraph it interrupts
    // waits meanwhile.
    struct SideText {
        enum class Kind { Footnote, TextBox };
        Kind kind = Kind::TextBox;
        int depth = 0;        // the size of the group stack inside its group
        int anchorDepth = 0;  // the table depth of the paragraph that holds it
        int note = -1;        // the footnote's index in m_notes
        RtfContent::Paragraph anchor;
        QString anchorListText;
    };

    // Tokens
    void groupOpen();
    void groupClose();
    void word(const RtfTokenizer::Token& token);
    void symbol(char symbol);
    void text(QByteArrayView bytes);
    void hexByte(int value);
    void flushBytes();
    void addText(const QString& text);
    void addChar(QChar c);

    // Control words by kind; each returns true when it knew the word.
    bool destinationWord(QByteArrayView word, int param, bool hasParam);
    bool characterWord(QByteArrayView word, int param, bool hasParam);
    bool paragraphWord(QByteArrayView word, int param, bool hasParam);
    bool specialCharacterWord(QByteArrayView word);
    bool breakWord(QByteArrayView word);
    bool tableWord(QByteArrayView word, int param, bool hasParam);
    bool documentWord(QByteArrayView word, int param, bool hasParam);
    bool tableSetupWord(QByteArrayView word, int param);
    bool pictureWord(QByteArrayView word, int param, const RtfTokenizer::Token& token);
    bool listWord(QByteArrayView word, int param);

    // Destinations closing
    void destinationClosed(const Group& closed);
    void pictureClosed();
    void bookmarkClosed();
    void fieldResultStarts();

    // Footnotes and text boxes
    void sideTextStarts(SideText::Kind kind);
    void sideTextEnds();
    int openNote() const;
    QString footnoteMark() const;
    void writeNotes();

    // Paragraphs
    void endParagraph(int depth);
    RtfContent::Paragraph takeParagraph();
    QTextCharFormat charFormat(const RtfCharState& state) const;
    QTextBlockFormat blockFormat(const RtfParagraphState& state) const;
    void setListOf(RtfContent::Paragraph& paragraph, const RtfParagraphState& state);
    int codePageOfFont(int font) const;
    QColor color(int index) const;
    void finishDocument();

    QTextDocument& m_doc;
    RtfReader::Options m_options;
    RtfDocumentBuilder m_writer;
    RtfTableStack m_tables;
    RtfCodePages m_codePages;

    std::vector<Group> m_stack;
    Group m_state;
    int m_ignoredDepth = 0;  // groups opened beyond kMaxDepth
    bool m_done = false;

    // Fallback characters still to skip after \u, and the depth they belong to.
    int m_skip = 0;
    int m_skipDepth = 0;
    QByteArray m_bytes;  // text bytes not yet decoded

    int m_codePage = 1252;
    int m_defaultFont = 0;
    QHash<int, Font> m_fonts;
    int m_fontBeingRead = 0;
    std::vector<QColor> m_colors;
    int m_red = 0, m_green = 0, m_blue = 0;
    bool m_colorSet = false;
    QHash<int, std::vector<ListLevel>> m_lists;  // by \listid
    std::vector<std::pair<int, std::vector<ListLevel>>> m_listsBeingRead;
    QHash<int, int> m_listOfOverride;  // \ls -> \listid
    int m_overrideList = 0;

    RtfContent::Paragraph m_paragraph;
    QString m_listText;
    QTextCharFormat m_runFormat;
    RtfCharState m_runState;
    bool m_runFormatValid = false;
    QStringList m_pendingBookmarks;
    QString m_bookmarkName;
    bool m_pageBreakPending = false;
    int m_numberingKey = 0;
    int m_lastNumbering = 0;  // the style and level of the previous paragraph's \pn list

    std::vector<Field> m_fields;
    std::vector<SideText> m_sideTexts;
    // Each footnote's paragraphs, and whether it showed its own number.
    std::vector<std::vector<RtfContent::Paragraph>> m_notes;
    std::vector<bool> m_noteNumbered;
    bool m_shapeTextRead = false;  // the shape being read gave its text (\shptxt)
    RtfPicture m_picture;
    bool m_shapePictureRead = false;  // the last \shppict gave a picture
    QString m_title;
    QString m_shapeName, m_shapeValue;
    QColor m_background;
    bool m_backgroundShown = true;
    QTextFrameFormat m_rootFormat;
    bool m_rootFormatChanged = false;

    // Border words (\brdrXXX) apply to this cell side; -1 for none.
    int m_borderSide = -1;
    RtfContent::CellDef m_cellDef;
};
