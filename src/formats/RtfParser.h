#pragma once

#include <QByteArray>
#include <QColor>
#include <QHash>
#include <QString>
#include <array>
#include <span>
#include <vector>

#include "formats/RtfCharacterFormats.h"
#include "formats/RtfCodePages.h"
#include "formats/RtfColorTable.h"
#include "formats/RtfContent.h"
#include "formats/RtfDocumentBuilder.h"
#include "formats/RtfDocumentSettings.h"
#include "formats/RtfFontTable.h"
#include "formats/RtfKeywords.h"
#include "formats/RtfListTable.h"
#include "formats/RtfParagraphFormats.h"
#include "formats/RtfPicture.h"
#include "formats/RtfPictureWords.h"
#include "formats/RtfReader.h"
#include "formats/RtfState.h"
#include "formats/RtfTableStack.h"
#include "formats/RtfTableWords.h"
#include "formats/RtfTokenizer.h"

class QTextDocument;

// Reads RTF tokens into a document: the group stack (an explicit one, never recursion), the
// destinations, and the text. Control words go through the keyword table to their handlers:
// the words that open destinations and break the text are the parser's own, the formats and
// tables have their own classes. Text is collected as paragraphs and written as soon as it is
// complete; tables once they are closed.
class RtfParser : public RtfWordHandlers {
public:
    RtfParser(QTextDocument& doc, const RtfReader::Options& options);

    // Reads the whole of rtf, which must begin with "{\rtf".
    bool parse(const QByteArray& rtf, QString* error);

    // Groups nested deeper than this are read as part of the deepest one.
    static constexpr int kMaxDepth = 512;

private:
    friend class RtfKeywords;  // names the handlers and the destinations below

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

    // Control words: the handler of word's entry in group, if it has one; false when not.
    bool handle(std::span<const RtfKeyword> entries, RtfWordGroup group, RtfWord& word);
    // The first word of a group; true when it is done with.
    bool opensDestination(std::span<const RtfKeyword> entries, RtfWord& word);
    void handleInText(std::span<const RtfKeyword> entries, RtfWord& word);

    // Destinations (a group's first word)
    void openDestination(const RtfWord& word);  // value: the Destination
    void openColorTable(const RtfWord& word);
    void openPicture(const RtfWord& word);
    void openField(const RtfWord& word);
    void openFieldResult(const RtfWord& word);
    void openBookmark(const RtfWord& word);
    void openListText(const RtfWord& word);
    void openNumbering(const RtfWord& word);
    void openShapePicture(const RtfWord& word);
    void openNonShapePicture(const RtfWord& word);
    void openShape(const RtfWord& word);
    void openFootnote(const RtfWord& word);
    void openUnicodeAlternatives(const RtfWord& word);
    void openUnicodeText(const RtfWord& word);
    void keepDestination(const RtfWord& word);
    void openShapeResult(const RtfWord& word);
    void openTextBox(const RtfWord& word);
    void openShapeName(const RtfWord& word);
    void openShapeValue(const RtfWord& word);

    // Characters, breaks and binary data
    void character(const RtfWord& word);  // value: the character
    void unicodeCharacter(const RtfWord& word);
    void paragraphEnd(const RtfWord& word);
    void lineBreak(const RtfWord& word);
    void pageBreak(const RtfWord& word);
    void sectionEnd(const RtfWord& word);
    void cellEnd(const RtfWord& word);  // value: 1 for a nested table's
    void rowEnd(const RtfWord& word);   // value: 1 for a nested table's
    void footnoteNumber(const RtfWord& word);
    void binary(const RtfWord& word);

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

    // The handlers of the other groups of words, and the tables they fill. They work on the
    // current group's settings (m_state), which is why they come after it.
    RtfFontTable m_fonts;
    RtfColorTable m_colors;
    RtfListTable m_lists;
    RtfPicture m_picture;
    RtfPictureWords m_pictureWords{m_picture};
    RtfCharacterFormats m_characterFormats{m_state.chars, m_fonts, m_colors};
    RtfParagraphFormats m_paragraphFormats{m_state.paragraph};
    RtfTableWords m_tableWords{m_tables, m_state.paragraph, m_colors};
    RtfDocumentSettings m_documentSettings;
    // The object that handles each group of words.
    std::array<RtfWordHandlers*, kRtfWordGroups> m_handlers;

    RtfContent::Paragraph m_paragraph;
    QString m_listText;
    QTextCharFormat m_runFormat;
    RtfCharState m_runState;
    bool m_runFormatValid = false;
    QStringList m_pendingBookmarks;
    QString m_bookmarkName;
    bool m_pageBreakPending = false;

    std::vector<Field> m_fields;
    std::vector<SideText> m_sideTexts;
    // Each footnote's paragraphs, and whether it showed its own number.
    std::vector<std::vector<RtfContent::Paragraph>> m_notes;
    std::vector<bool> m_noteNumbered;
    bool m_shapeTextRead = false;     // the shape being read gave its text (\shptxt)
    bool m_shapePictureRead = false;  // the last \shppict gave a picture
    QString m_title;
    QString m_shapeName, m_shapeValue;
    QColor m_background;
};
