#pragma once

#include <QTextFormat>
#include <QVariant>

class StreamReader;
class StreamWriter;

// A QTextFormat in the document stream: its type (signed varint) and its properties in
// ascending id order (QTextFormat::properties() is a QMap), each an id (varint) and a tagged
// value. The value types a QTextDocument uses are written exactly: bool, the integer types,
// double, float, QString, QStringList, QChar, QColor, QBrush (solid, pattern, gradient and
// texture, with its transform), QPen, QTextLength, QTextOption::Tab and lists of these.
// A property of any other type is left out, and QTextFormat::ObjectIndex is never written nor
// Read (it is a document-internal number).
//
// Value tags below 0x80 have a fixed layout; a tag of 0x80 or more is followed by its payload
// length, so a reader can skip value types added by later minor versions.
class FormatCodec {
public:
    // Measures in formats (margins, paddings, sizes, widths, tab positions) beyond this either
    // way are not from a real document, and Qt's layout can hang on them: Read() refuses them.
    static constexpr double kMaxMeasure = 1e6;

    static void Write(StreamWriter& out, const QTextFormat& format);
    static QTextFormat Read(StreamReader& in);

    // False, and nothing written, when the value's type is not one the stream keeps.
    static bool WriteValue(StreamWriter& out, const QVariant& value);
    // An invalid QVariant for a skipped value of a later version.
    static QVariant ReadValue(StreamReader& in, int depth = 0);

    static bool IsSupported(const QVariant& value, int depth = 0);

    // QTextFormat compares its properties in the order they were set. A format read back is
    // therefore built from the default format of its kind (QTextFrameFormat, QTextTableFormat,
    // QTextImageFormat, QTextListFormat, ...): the preset properties keep their places, the
    // others follow in ascending id order, so that unchanged defaults compare equal to the
    // formats Qt makes.
    static QTextFormat TemplateFor(int type, int objectType);
    static QTextFormat Arrange(const QMap<int, QVariant>& properties, QTextFormat format);
};
