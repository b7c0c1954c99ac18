/*
 * Keeps a document's table of text styles as a list of formats in a document property, and uses
 * EditorStyleTable's defaults until the document has a table of its own. Formats are matched to
 * styles by lookOf, a normalised property map. That map leaves out link, bookmark and object
 * properties, fills unset face, size and weight from the document's defaults, and drops properties
 * that are off. NumberFor appends a new style when no look matches. Apply first records the
 * selected runs, then in one EditorFormatter edit replaces each run's format by the style and
 * carries its bookmark across.
 */
#include "editor/DocumentTextStyles.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QVariantList>

#include "documents/DocumentStream.h"
#include "documents/ItemTags.h"
#include "editor/EditorFormatter.h"
#include "editor/EditorStyleTable.h"

namespace DocumentTextStyles {

namespace {

// What a run carries beside its look.
constexpr int kNotLook[] = {QTextFormat::AnchorHref, QTextFormat::AnchorName,
                            ItemTags::BookmarkTagProperty, QTextFormat::ObjectIndex};

// The look of a format, as it shows in doc: what it leaves unset is the document's default
// face and size, normal weight; what is off is left out, so that an unset and a cleared
// property look the same.
QMap<int, QVariant> lookOf(const QTextDocument& doc, const QTextCharFormat& format) {
    QMap<int, QVariant> look = format.properties();
    for (int property : kNotLook) look.remove(property);
    const QFont defaultFont = doc.defaultFont();
    // A lone FontFamily is folded into FontFamilies, so "Arial" and ["Arial"] look the same. When
    // FontFamilies is already set, FontFamily is dropped unseen.
    const QVariant family = look.take(QTextFormat::FontFamily);
    if (!look.contains(QTextFormat::FontFamilies))
        look.insert(QTextFormat::FontFamilies,
                    family.isValid() ? QStringList{family.toString()} : defaultFont.families());
    if (!look.contains(QTextFormat::FontPointSize))
        look.insert(QTextFormat::FontPointSize, defaultFont.pointSizeF());
    if (!look.contains(QTextFormat::FontWeight))
        look.insert(QTextFormat::FontWeight, int(QFont::Normal));
    for (auto it = look.begin(); it != look.end();) {
        // A format with FontItalic false, or an underline style of 0, compares equal to one
        // without that property.
        const bool off = (it->typeId() == QMetaType::Bool && !it->toBool()) ||
                         ((it.key() == QTextFormat::TextVerticalAlignment ||
                           it.key() == QTextFormat::TextUnderlineStyle) &&
                          it->toInt() == 0);
        it = off ? look.erase(it) : std::next(it);
    }
    // Numbers compare by value, whatever type a reader gave them.
    look[QTextFormat::FontPointSize] = look.value(QTextFormat::FontPointSize).toDouble();
    look[QTextFormat::FontWeight] = look.value(QTextFormat::FontWeight).toInt();
    return look;
}

// A style added from text keeps only its look, never the run's link, bookmark or object index.
QTextCharFormat withoutText(QTextCharFormat format) {
    for (int property : kNotLook) format.clearProperty(property);
    return format;
}

QList<QTextCharFormat> defaultTable() {
    QList<QTextCharFormat> styles;
    // One format per default style number, kTextStyleCount in all.
    for (int number = 0; number < EditorStyleTable::kTextStyleCount; ++number)
        styles.append(EditorStyleTable::TextStyle(number));
    return styles;
}

// The style with the bookmark (name and tag) the run had.
QTextCharFormat keepingBookmark(QTextCharFormat style, const QTextCharFormat& run) {
    const QStringList names = run.anchorNames();
    // Only anchor names count as a bookmark here; a run that has a link but no name gets the style
    // without that link.
    if (names.isEmpty())
        return style;
    style.setAnchor(true);
    style.setAnchorNames(names);
    if (run.hasProperty(ItemTags::BookmarkTagProperty))
        style.setProperty(ItemTags::BookmarkTagProperty,
                          run.property(ItemTags::BookmarkTagProperty));
    return style;
}

}  // namespace

QList<QTextCharFormat> Table(const QTextDocument& doc) {
    const QVariant stored = doc.property(DocumentStream::TextStylesProperty);
    // Only a missing property means the defaults; a stored empty list gives an empty table.
    if (!stored.isValid())
        return defaultTable();
    QList<QTextCharFormat> styles;
    for (const QVariant& style : stored.toList())
        styles.append(style.value<QTextFormat>().toCharFormat());
    return styles;
}

void SetTable(QTextDocument& doc, const QList<QTextCharFormat>& styles) {
    QVariantList stored;
    for (const QTextCharFormat& style : styles) stored.append(QVariant(QTextFormat(style)));
    doc.setProperty(DocumentStream::TextStylesProperty, stored);
}

QTextCharFormat Style(const QTextDocument& doc, int number) {
    const QList<QTextCharFormat> styles = Table(doc);
    // Any number out of range, -1 included, gets the first default style, not the document's own
    // style 0.
    return number >= 0 && number < styles.size() ? styles[number] : EditorStyleTable::TextStyle(0);
}

int NumberOf(const QTextDocument& doc, const QTextCharFormat& format) {
    const QList<QTextCharFormat> styles = Table(doc);
    const QMap<int, QVariant> look = lookOf(doc, format);
    // The first match wins, so duplicate looks resolve to the lower number; every call recomputes
    // each style's look.
    for (qsizetype i = 0; i < styles.size(); ++i)
        if (lookOf(doc, styles[i]) == look)
            return int(i);
    return -1;
}

int NumberFor(QTextDocument& doc, const QTextCharFormat& format) {
    const int found = NumberOf(doc, format);
    if (found >= 0)
        return found;
    QList<QTextCharFormat> styles = Table(doc);
    // Stored without text properties, the new style's number is the old size: a table of 12 styles
    // returns 12.
    styles.append(withoutText(format));
    SetTable(doc, styles);
    return int(styles.size() - 1);
}

int AtCaret(const QTextEdit& editor) {
    return NumberOf(*editor.document(), editor.currentCharFormat());
}

void Apply(QTextEdit& editor, int number) {
    if (editor.isReadOnly())
        return;
    QTextDocument& doc = *editor.document();
    const QTextCharFormat chosen = Style(doc, number);
    // The table is the document's own from its first styled text on.
    SetTable(doc, Table(doc));
    const QTextCursor selection = editor.textCursor();
    if (!selection.hasSelection()) {
        // Only the format for typing changes; a bookmark in the caret's format is carried over, so
        // typed text continues it.
        editor.setCurrentCharFormat(keepingBookmark(chosen, editor.currentCharFormat()));
        return;
    }
    const int start = selection.selectionStart();
    const int end = selection.selectionEnd();
    // The runs first: changing a format merges and splits the fragments being walked.
    struct Run {
        int start;
        int end;
        QTextCharFormat format;
    };
    QList<Run> runs;
    for (QTextBlock block = doc.findBlock(start); block.isValid() && block.position() < end;
         block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const int from = qMax(start, fragment.position());
            const int to = qMin(end, fragment.position() + fragment.length());
            // A picture is an object, not text: it keeps its format.
            if (from < to && !fragment.charFormat().isImageFormat())
                runs.append({from, to, fragment.charFormat()});
        }
    }
    // edit makes all of this one undo step and makes the given cursor the caret; the two
    // setPosition calls restore the original selection with its anchor side.
    EditorFormatter(editor).edit([&](QTextCursor& cursor) {
        QTextCursor run(&doc);
        for (const Run& each : runs) {
            run.setPosition(each.start);
            run.setPosition(each.end, QTextCursor::KeepAnchor);
            // Runs of differing formats all get the same style, so touching runs of one bookmark
            // then join into one run in All.
            run.setCharFormat(keepingBookmark(chosen, each.format));
        }
        cursor.setPosition(selection.anchor());
        cursor.setPosition(selection.position(), QTextCursor::KeepAnchor);
    });
}

}  // namespace DocumentTextStyles
