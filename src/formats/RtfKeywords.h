#pragma once

#include <QByteArrayView>
#include <QtGlobal>
#include <span>
#include <vector>

// A control word as the reader met it, with the value its entry in the keyword table gives it
// (which alignment, which character, which side: words of one kind share a handler).
struct RtfWord {
    QByteArrayView name;
    int param = 0;
    bool hasParam = false;
    QByteArrayView data;  // \bin: the binary data that follows
    int value = 0;

    static constexpr int kMaxTwips = 31680 * 4;  // four times the widest paper, 88 inches

    // A switch: on unless its number is 0 (\b and \b1 on, \b0 off).
    bool on() const { return !hasParam || param != 0; }
    // A length, bounded so that sums of lengths stay far from overflowing.
    int twips() const { return qBound(-kMaxTwips, param, kMaxTwips); }
};

// The classes that handle control words derive from this, so that one table holds the handlers
// of all of them.
class RtfWordHandlers {
protected:
    ~RtfWordHandlers() = default;
};

// What a word belongs to: which object of the reader handles it, and so where it counts. The
// same word may belong to several (\f names a font in the font table and sets it in the text).
enum class RtfWordGroup : quint8 {
    Binary,             // \bin, wherever it stands
    Destination,        // a group's first word opening a destination
    ObjectPart,         // a group's first word inside an object or shape
    BackgroundPart,     // a group's first word inside the document's background shape
    ListTablePart,      // a group's first word inside the list table
    FontTable,          // in the font table
    ColorTable,         // in the colour table
    Picture,            // in a picture
    ListTable,          // in the list table
    ListOverrideTable,  // in the list override table
    // In the text:
    Character,        // a character (also in field instructions, bookmarks and titles)
    Break,            // ends a paragraph, cell or row; the footnote number
    CharacterFormat,  // a character format
    ParagraphFormat,  // a paragraph format (also in old-style numbering, \pn)
    Table,            // a table row's or cell's settings
    Document,         // a setting of the whole document
};
inline constexpr int kRtfWordGroups = int(RtfWordGroup::Document) + 1;

struct RtfKeyword {
    using Handler = void (RtfWordHandlers::*)(const RtfWord&);

    QByteArrayView word;
    RtfWordGroup group;
    Handler handler;
    int value = 0;
};

// A handler of a class derived from RtfWordHandlers, as the table keeps it.
template <class Handlers>
constexpr RtfKeyword::Handler RtfHandler(void (Handlers::*handler)(const RtfWord&)) {
    return static_cast<RtfKeyword::Handler>(handler);
}

// The control words the reader knows, each with its handler in every group it belongs to.
// Words it does not know are ignored, as RTF asks.
class RtfKeywords {
public:
    // The entries of word, one per group it belongs to; empty for a word the reader does not
    // know; one lookup.
    static std::span<const RtfKeyword> Find(QByteArrayView word);
    // The entry of word's in group, if any.
    static const RtfKeyword* In(std::span<const RtfKeyword> entries, RtfWordGroup group) {
        for (const RtfKeyword& entry : entries)
            if (entry.group == group)
                return &entry;
        return nullptr;
    }

private:
    // Every entry, by what the words do; the reader's own handlers are private to it.
    static std::vector<RtfKeyword> Table();
};
