/*
 * Encodes a QTextFormat into the document stream and decodes it back. Write emits the format type,
 * then each kept property as an id and a tagged value, using WriteValue. WriteValue relies on the
 * colour, brush and pen helpers for the composite Qt types. ReadValue and the read helpers consume
 * the same fields in the same order, check enums, counts and measures before Qt sees them, and
 * stop through StreamReader::Fail. Read drops skipped values and ObjectIndex, then rebuilds the
 * format through TemplateFor and Arrange. Any change to a field's order on one side must be made
 * on the other, or every later value is misread.
 */
#include "documents/FormatCodec.h"

#include <QBrush>
#include <QBuffer>
#include <QColor>
#include <QDataStream>
#include <QImage>
#include <QPen>
#include <QTextOption>
#include <QTransform>
#include <cmath>

#include "documents/StreamReader.h"
#include "documents/StreamWriter.h"

namespace {

// These numbers are the stream's value kinds, written as one byte before each value, so changing
// one makes stored documents read as another type. Tags from FirstSkippableTag up are kinds this
// reader does not know, and it skips them by their length.
enum Tag : quint8 {
    TagBool = 1,
    TagInt = 2,
    TagUInt = 3,
    TagLongLong = 4,
    TagULongLong = 5,
    TagDouble = 6,
    TagFloat = 7,
    TagString = 8,
    TagStringList = 9,
    TagChar = 10,
    TagColor = 11,
    TagBrush = 12,
    TagPen = 13,
    TagLength = 14,
    TagList = 15,
    TagTab = 16,
    FirstSkippableTag = 0x80,
};

// Deepest list nesting that IsSupported accepts and ReadValue reads. The outermost list is at
// depth 0, so a list at depth 8, the ninth level, is refused. This bounds recursion on a crafted
// stream.
constexpr int kMaxDepth = 8;

// Written as a negated range test so that NaN, for which both comparisons are false, fails too,
// and infinities fail by range. For example, 2e6 fails and -1e6 passes.
double measure(double v) {
    if (!(v >= -FormatCodec::kMaxMeasure && v <= FormatCodec::kMaxMeasure))
        StreamReader::Fail("a measure is out of range");
    return v;
}

// Used for values with no natural bound, such as stop positions and transform entries: only NaN
// and infinities are refused.
double finite(double v) {
    if (!std::isfinite(v))
        StreamReader::Fail("a number is not finite");
    return v;
}
// Size of a QColor as written by QDataStream at Qt_6_0: one qint8 model byte and five 16-bit
// components, 1 + 5 × 2 = 11.
constexpr qsizetype kColorBytes = 11;

// QColor through QDataStream: its colour model (qint8) and five raw 16-bit components, exact
// for every model. The model byte is checked before the bytes reach QDataStream.
void writeColor(StreamWriter& out, const QColor& color) {
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    // Pinned to Qt_6_0, the same version readColor sets, so writer and reader follow one layout.
    stream.setVersion(QDataStream::Qt_6_0);
    stream << color;
    Q_ASSERT(bytes.size() == kColorBytes);
    out.raw(bytes);
}

QColor readColor(StreamReader& in) {
    // Exactly eleven bytes are taken; the first is the model as a signed byte.
    const QByteArrayView bytes = in.raw(kColorBytes);
    const qint8 model = qint8(bytes[0]);
    // Only models from Invalid to ExtendedRgb are known to QColor; any other byte is refused here
    // rather than handed to QDataStream.
    if (model < QColor::Invalid || model > QColor::ExtendedRgb)
        StreamReader::Fail("a colour has an unknown kind");
    // QDataStream reads from a QByteArray, so the view is copied.
    QByteArray copy = bytes.toByteArray();
    QDataStream stream(copy);
    stream.setVersion(QDataStream::Qt_6_0);
    QColor color;
    stream >> color;
    return color;
}

// Takes the style as a number: a stored one may be no Qt::BrushStyle at all.
bool isGradientStyle(int style) {
    return style == Qt::LinearGradientPattern || style == Qt::RadialGradientPattern ||
           style == Qt::ConicalGradientPattern;
}

// All nine matrix entries are written row by row, m11 to m33, as doubles; readTransform reads them
// back in the same order.
void writeTransform(StreamWriter& out, const QTransform& t) {
    for (double v :
         {t.m11(), t.m12(), t.m13(), t.m21(), t.m22(), t.m23(), t.m31(), t.m32(), t.m33()})
        out.f64(v);
}

QTransform readTransform(StreamReader& in) {
    double m[9];
    // Each entry must be finite, and no range bound applies.
    for (double& v : m) v = finite(in.f64());
    return QTransform(m[0], m[1], m[2], m[3], m[4], m[5], m[6], m[7], m[8]);
}

void writeBrush(StreamWriter& out, const QBrush& brush) {
    const Qt::BrushStyle style = brush.style();
    // The style goes as one byte, and readBrush decides from it what follows.
    out.u8(quint8(style));
    // The colour is written for every style, gradients and textures included, so the part before
    // the style-specific data has one layout.
    writeColor(out, brush.color());
    const bool transformed = !brush.transform().isIdentity();
    // A flag byte is written, followed by the nine entries only when the transform is not the
    // identity.
    out.u8(transformed ? 1 : 0);
    if (transformed)
        writeTransform(out, brush.transform());
    // Gradients write type, spread, coordinate mode and interpolation mode as bytes, then the stop
    // count and stops, then the geometry of their type. readBrush reads them in this order.
    if (isGradientStyle(style)) {
        const QGradient* g = brush.gradient();
        out.u8(quint8(g->type()));
        out.u8(quint8(g->spread()));
        out.u8(quint8(g->coordinateMode()));
        out.u8(quint8(g->interpolationMode()));
        const QGradientStops stops = g->stops();
        out.varint(quint64(stops.size()));
        for (const QGradientStop& stop : stops) {
            out.f64(stop.first);
            writeColor(out, stop.second);
        }
        // Geometry depends on the kind: linear takes 4 doubles (start, final stop), radial takes 6
        // (centre, centre radius, focal point, focal radius) and conical takes 3 (centre, angle).
        switch (g->type()) {
            case QGradient::LinearGradient: {
                const auto* l = static_cast<const QLinearGradient*>(g);
                for (double v :
                     {l->start().x(), l->start().y(), l->finalStop().x(), l->finalStop().y()})
                    out.f64(v);
                break;
            }
            case QGradient::RadialGradient: {
                const auto* r = static_cast<const QRadialGradient*>(g);
                for (double v : {r->center().x(), r->center().y(), r->centerRadius(),
                                 r->focalPoint().x(), r->focalPoint().y(), r->focalRadius()})
                    out.f64(v);
                break;
            }
            case QGradient::ConicalGradient: {
                const auto* c = static_cast<const QConicalGradient*>(g);
                for (double v : {c->center().x(), c->center().y(), c->angle()}) out.f64(v);
                break;
            }
            // Other gradient types write no geometry; readBrush refuses them.
            default:
                break;
        }
    } else if (style == Qt::TexturePattern) {
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        brush.textureImage().save(&buffer, "PNG");
        out.blob(png);
    }
}

QBrush readBrush(StreamReader& in) {
    // The style is kept as a raw number; isGradientStyle and the range checks below decide what it
    // means.
    const quint8 style = in.u8();
    const QColor color = readColor(in);
    const bool transformed = in.u8() != 0;
    QTransform transform;
    if (transformed)
        transform = readTransform(in);
    QBrush brush;
    if (isGradientStyle(style)) {
        const quint8 type = in.u8();
        const quint8 spread = in.u8();
        const quint8 mode = in.u8();
        const quint8 interpolation = in.u8();
        // Each value is checked against the last enumerator of its Qt enum. The gradient type is
        // checked later, when the geometry is chosen.
        if (spread > QGradient::RepeatSpread || mode > QGradient::ObjectMode ||
            interpolation > QGradient::ComponentInterpolation)
            StreamReader::Fail("a gradient is out of range");
        // Each stop takes 8 + kColorBytes = 19 bytes, a double and a colour, and that is the
        // figure passed to count for the stop count.
        QGradientStops stops(in.count(8 + kColorBytes));
        for (QGradientStop& stop : stops) {
            stop.first = finite(in.f64());
            stop.second = readColor(in);
        }
        // Applies the shared settings and stops to whichever gradient kind is built, then makes it
        // the brush. It runs inside each branch while g is alive.
        auto finish = [&](QGradient& g) {
            g.setSpread(QGradient::Spread(spread));
            g.setCoordinateMode(QGradient::CoordinateMode(mode));
            g.setInterpolationMode(QGradient::InterpolationMode(interpolation));
            g.setStops(stops);
            brush = QBrush(g);
        };
        if (type == QGradient::LinearGradient) {
            double v[4];
            for (double& d : v) d = finite(in.f64());
            QLinearGradient g(QPointF(v[0], v[1]), QPointF(v[2], v[3]));
            finish(g);
        } else if (type == QGradient::RadialGradient) {
            double v[6];
            for (double& d : v) d = finite(in.f64());
            QRadialGradient g(QPointF(v[0], v[1]), v[2], QPointF(v[3], v[4]), v[5]);
            finish(g);
        } else if (type == QGradient::ConicalGradient) {
            double v[3];
            for (double& d : v) d = finite(in.f64());
            QConicalGradient g(QPointF(v[0], v[1]), v[2]);
            finish(g);
        } else {
            StreamReader::Fail("a gradient has an unknown kind");
        }
        // The stored colour is set on the finished gradient brush, so it matches what was written.
        brush.setColor(color);
    } else if (style == Qt::TexturePattern) {
        const QImage image = QImage::fromData(in.blob(), "PNG");
        brush = QBrush(image);
        brush.setColor(color);
    } else if (style <= Qt::DiagCrossPattern) {
        brush = QBrush(color, Qt::BrushStyle(style));
    } else {
        StreamReader::Fail("a brush has an unknown style");
    }
    // The transform is applied last, to the finished brush of any kind.
    if (transformed)
        brush.setTransform(transform);
    return brush;
}

void writePen(StreamWriter& out, const QPen& pen) {
    // Fields go in a fixed order: style, cap, join, width, miter limit, cosmetic flag, dash
    // offset, brush, and then the dash pattern, for CustomDashLine only.
    out.u8(quint8(pen.style()));
    // Cap and join are Qt flag values (SvgMiterJoin is 0x100), too large for one byte, so they are
    // written as varints.
    out.varint(quint64(pen.capStyle()));
    out.varint(quint64(pen.joinStyle()));
    out.f64(pen.widthF());
    out.f64(pen.miterLimit());
    out.u8(pen.isCosmetic() ? 1 : 0);
    out.f64(pen.dashOffset());
    writeBrush(out, pen.brush());
    if (pen.style() == Qt::CustomDashLine) {
        const QList<qreal> pattern = pen.dashPattern();
        out.varint(quint64(pattern.size()));
        for (qreal v : pattern) out.f64(v);
    }
}

QPen readPen(StreamReader& in) {
    const quint8 style = in.u8();
    const quint64 cap = in.varint();
    const quint64 join = in.varint();
    // Cap and join must each equal one of the named Qt values, since those are not consecutive
    // numbers. The style may be any PenStyle up to CustomDashLine.
    if (style > Qt::CustomDashLine ||
        (cap != Qt::FlatCap && cap != Qt::SquareCap && cap != Qt::RoundCap) ||
        (join != Qt::MiterJoin && join != Qt::BevelJoin && join != Qt::RoundJoin &&
         join != Qt::SvgMiterJoin))
        StreamReader::Fail("a pen is out of range");
    // Width, miter limit and dash offset are bounded like other measures, so NaN or huge values
    // are refused before QPen sees them.
    const double width = measure(in.f64());
    const double miter = measure(in.f64());
    const bool cosmetic = in.u8() != 0;
    const double offset = measure(in.f64());
    const QBrush brush = readBrush(in);
    QPen pen(brush, width, Qt::PenStyle(style), Qt::PenCapStyle(cap), Qt::PenJoinStyle(join));
    if (style == Qt::CustomDashLine) {
        // Each dash entry is one 8-byte double.
        QList<qreal> pattern(in.count(8));
        for (qreal& v : pattern) v = measure(in.f64());
        pen.setDashPattern(pattern);
        pen.setDashOffset(offset);
    }
    // The miter limit and cosmetic flag are set after construction because the QPen constructor
    // used here takes neither.
    pen.setMiterLimit(miter);
    pen.setCosmetic(cosmetic);
    return pen;
}

int tabTypeId() {
    // Tab is a registered custom type whose id is known only at run time, so it cannot be a case
    // label. The id is looked up once and then kept.
    static const int id = QMetaType::fromType<QTextOption::Tab>().id();
    return id;
}

}  // namespace

// Accepts exactly the types WriteValue has cases for. A list is accepted only when every element,
// checked recursively, is supported and the nesting stays under kMaxDepth. An empty list is
// accepted.
bool FormatCodec::IsSupported(const QVariant& value, int depth) {
    const int type = value.typeId();
    switch (type) {
        case QMetaType::Bool:
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Double:
        case QMetaType::Float:
        case QMetaType::QString:
        case QMetaType::QStringList:
        case QMetaType::QChar:
        case QMetaType::QColor:
        case QMetaType::QBrush:
        case QMetaType::QPen:
        case QMetaType::QTextLength:
            return true;
        case QMetaType::QVariantList: {
            if (depth >= kMaxDepth)
                return false;
            const QVariantList list = value.toList();
            for (const QVariant& v : list)
                if (!IsSupported(v, depth + 1))
                    return false;
            return true;
        }
        default:
            // Any type not named above counts only if it is QTextOption::Tab; WriteValue's default
            // branch relies on this.
            return type == tabTypeId();
    }
}

bool FormatCodec::WriteValue(StreamWriter& out, const QVariant& value) {
    // The check covers every element of a list too, so a list is written whole or not at all, and
    // nothing is written for a refused value.
    if (!IsSupported(value))
        return false;
    const int type = value.typeId();
    switch (type) {
        case QMetaType::Bool:
            out.u8(TagBool);
            out.u8(value.toBool() ? 1 : 0);
            break;
        case QMetaType::Int:
            out.u8(TagInt);
            // Signed integers go as svarint and unsigned ones as varint; ReadValue checks the
            // 32-bit kinds against their range.
            out.svarint(value.toInt());
            break;
        case QMetaType::UInt:
            out.u8(TagUInt);
            out.varint(value.toUInt());
            break;
        case QMetaType::LongLong:
            out.u8(TagLongLong);
            out.svarint(value.toLongLong());
            break;
        case QMetaType::ULongLong:
            out.u8(TagULongLong);
            out.varint(value.toULongLong());
            break;
        case QMetaType::Double:
            out.u8(TagDouble);
            out.f64(value.toDouble());
            break;
        case QMetaType::Float:
            out.u8(TagFloat);
            out.f32(value.toFloat());
            break;
        case QMetaType::QString:
            out.u8(TagString);
            out.string(value.toString());
            break;
        case QMetaType::QStringList: {
            const QStringList list = value.toStringList();
            out.u8(TagStringList);
            out.varint(quint64(list.size()));
            for (const QString& s : list) out.string(s);
            break;
        }
        case QMetaType::QChar:
            out.u8(TagChar);
            // A QChar is one UTF-16 code unit, written as two bytes.
            out.u16(value.value<QChar>().unicode());
            break;
        case QMetaType::QColor:
            out.u8(TagColor);
            writeColor(out, value.value<QColor>());
            break;
        case QMetaType::QBrush:
            out.u8(TagBrush);
            writeBrush(out, value.value<QBrush>());
            break;
        case QMetaType::QPen:
            out.u8(TagPen);
            writePen(out, value.value<QPen>());
            break;
        case QMetaType::QTextLength: {
            const QTextLength length = value.value<QTextLength>();
            out.u8(TagLength);
            // The length type byte comes first, then its raw value; ReadValue limits the type to
            // PercentageLength and the value to a measure.
            out.u8(quint8(length.type()));
            out.f64(length.rawValue());
            break;
        }
        case QMetaType::QVariantList: {
            const QVariantList list = value.toList();
            out.u8(TagList);
            out.varint(quint64(list.size()));
            // Every element already passed IsSupported with the list, so each write succeeds and
            // matches the count written above.
            for (const QVariant& v : list) WriteValue(out, v);
            break;
        }
        default: {
            // Only QTextOption::Tab reaches this branch, since IsSupported admits no other type
            // outside the cases.
            const QTextOption::Tab tab = value.value<QTextOption::Tab>();
            out.u8(TagTab);
            out.f64(tab.position);
            out.u8(quint8(tab.type));
            out.u16(tab.delimiter.unicode());
            break;
        }
    }
    return true;
}

QVariant FormatCodec::ReadValue(StreamReader& in, int depth) {
    // Each case consumes exactly the bytes WriteValue wrote for its tag; reading one byte too many
    // or too few leaves the stream out of step for everything after.
    const quint8 tag = in.u8();
    switch (tag) {
        case TagBool:
            return QVariant(in.u8() != 0);
        case TagInt: {
            const qint64 v = in.svarint();
            // An Int tag holds a 32-bit value, so a wider number is refused rather than cut down.
            if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
                StreamReader::Fail("a number is out of range");
            return QVariant(int(v));
        }
        case TagUInt: {
            const quint64 v = in.varint();
            if (v > std::numeric_limits<uint>::max())
                StreamReader::Fail("a number is out of range");
            return QVariant(uint(v));
        }
        case TagLongLong:
            return QVariant(qlonglong(in.svarint()));
        case TagULongLong:
            return QVariant(qulonglong(in.varint()));
        case TagDouble:
            // Doubles and floats are bounded like measures, so any stored value beyond
            // ±kMaxMeasure is refused, even where it is no measure.
            return QVariant(measure(in.f64()));
        case TagFloat:
            return QVariant(float(measure(in.f32())));
        case TagString:
            return QVariant(in.string());
        case TagStringList: {
            QStringList list(in.count());
            for (QString& s : list) s = in.string();
            return QVariant(list);
        }
        case TagChar:
            return QVariant(QChar(in.u16()));
        case TagColor:
            return QVariant(readColor(in));
        case TagBrush:
            return QVariant(readBrush(in));
        case TagPen:
            return QVariant(readPen(in));
        case TagLength: {
            const quint8 type = in.u8();
            if (type > QTextLength::PercentageLength)
                StreamReader::Fail("a length has an unknown kind");
            return QVariant(QTextLength(QTextLength::Type(type), measure(in.f64())));
        }
        case TagList: {
            if (depth >= kMaxDepth)
                StreamReader::Fail("lists are nested too deeply");
            QVariantList list;
            // Every value takes at least two bytes, a tag and one payload byte, and that is the 2
            // passed to count.
            const qsizetype n = in.count(2);
            list.reserve(n);
            for (qsizetype i = 0; i < n; ++i) {
                QVariant v = ReadValue(in, depth + 1);
                // Values with skipped tags come back invalid and are dropped, so the list may end
                // shorter than n.
                if (v.isValid())
                    list.append(std::move(v));
            }
            return QVariant(list);
        }
        case TagTab: {
            QTextOption::Tab tab;
            tab.position = measure(in.f64());
            const quint8 type = in.u8();
            if (type > QTextOption::DelimiterTab)
                StreamReader::Fail("a tab has an unknown kind");
            tab.type = QTextOption::TabType(type);
            tab.delimiter = QChar(in.u16());
            return QVariant::fromValue(tab);
        }
        default:
            // Tags below FirstSkippableTag have a fixed layout, so an unknown one cannot be
            // stepped over and fails. Higher tags carry a length, and their payload is read and
            // discarded.
            if (tag < FirstSkippableTag)
                StreamReader::Fail("a value has an unknown kind");
            in.blob();
            return QVariant();
    }
}

void FormatCodec::Write(StreamWriter& out, const QTextFormat& format) {
    // The layout is the type as an svarint, the count of kept properties, then an id and a tagged
    // value for each property in ascending id order.
    out.svarint(format.type());
    const QMap<int, QVariant> properties = format.properties();
    qsizetype kept = 0;
    // The count must come before the entries, so the same filter runs twice, once to count and
    // once to write. Both passes must skip exactly the same properties or the reader loses step.
    for (auto it = properties.cbegin(); it != properties.cend(); ++it)
        if (it.key() != QTextFormat::ObjectIndex && IsSupported(it.value()))
            ++kept;
    out.varint(quint64(kept));
    for (auto it = properties.cbegin(); it != properties.cend(); ++it) {
        if (it.key() == QTextFormat::ObjectIndex || !IsSupported(it.value()))
            continue;
        // Ids are written as unsigned through uint; Read refuses any id above INT_MAX.
        out.varint(quint64(uint(it.key())));
        WriteValue(out, it.value());
    }
}

QTextFormat FormatCodec::Read(StreamReader& in) {
    const qint64 type = in.svarint();
    // Types from InvalidFormat up to 0xFFFF past UserFormat are accepted, so custom format types
    // above UserFormat survive.
    if (type < QTextFormat::InvalidFormat || type > QTextFormat::UserFormat + 0xFFFF)
        StreamReader::Fail("a format has an unknown kind");
    QMap<int, QVariant> properties;
    const qsizetype n = in.count(2);
    for (qsizetype i = 0; i < n; ++i) {
        const quint64 id = in.varint();
        if (id > quint64(std::numeric_limits<int>::max()))
            StreamReader::Fail("a property number is out of range");
        QVariant value = ReadValue(in);
        // An ObjectIndex found in the stream is dropped, and skipped values are left out.
        if (id != QTextFormat::ObjectIndex && value.isValid())
            properties.insert(int(id), std::move(value));
    }
    // The ObjectType property, 0 when absent, picks the template. For example, a FrameFormat whose
    // ObjectType is TableObject is rebuilt on a QTextTableFormat.
    return Arrange(properties,
                   TemplateFor(int(type), properties.value(QTextFormat::ObjectType).toInt()));
}

QTextFormat FormatCodec::TemplateFor(int type, int objectType) {
    switch (type) {
        case QTextFormat::FrameFormat:
            if (objectType == QTextFormat::TableObject)
                return QTextTableFormat();
            return QTextFrameFormat();
        case QTextFormat::CharFormat:
            if (objectType == QTextFormat::ImageObject)
                return QTextImageFormat();
            if (objectType == QTextFormat::TableCellObject)
                return QTextTableCellFormat();
            return QTextCharFormat();
        case QTextFormat::BlockFormat:
            return QTextBlockFormat();
        case QTextFormat::ListFormat:
            return QTextListFormat();
        default:
            // Custom and other types get a plain QTextFormat of that type, with no preset
            // properties.
            return QTextFormat(type);
    }
}

QTextFormat FormatCodec::Arrange(const QMap<int, QVariant>& properties, QTextFormat format) {
    // The template's preset keys keep their order. Each one is updated in place when the stream
    // has it and cleared when it does not, so a default the writer left out does not come back.
    const QMap<int, QVariant> preset = format.properties();
    for (auto it = preset.cbegin(); it != preset.cend(); ++it) {
        const auto found = properties.constFind(it.key());
        if (found == properties.cend())
            format.clearProperty(it.key());
        else
            format.setProperty(it.key(), found.value());
    }
    // Remaining properties are appended in ascending id order, the order QMap iterates in.
    for (auto it = properties.cbegin(); it != properties.cend(); ++it)
        if (!preset.contains(it.key()))
            format.setProperty(it.key(), it.value());
    return format;
}
