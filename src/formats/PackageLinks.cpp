/*
 * Removes links to files outside a ZIP package by rewriting its XML parts as text. StripExternal
 * opens the archive, lists every entry name, and passes each .rels part to StripRelationships and
 * each other .xml part to StripOpenDocumentLinks; both go through strip, which decodes the part,
 * walks it with QXmlStreamReader, lets a chooser mark character spans to cut, and re-encodes the
 * text without them. Only changed parts are replaced, and the archive is written only when some
 * part changed and every part could be read; otherwise all edits are discarded.
 */
#include "formats/PackageLinks.h"

#include <QFile>
#include <QStringConverter>
#include <QUrl>
#include <QXmlStreamReader>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <vector>

#include <zip.h>

namespace {

// Parts larger than this are not read: no real document has one.
constexpr zip_uint64_t kMaxPartBytes = zip_uint64_t(64) << 20;

const QString kXlinkNamespace = QStringLiteral("http://www.w3.org/1999/xlink");

// A half-open range of UTF-16 positions in a part's decoded text.
struct Span {
    qsizetype from = 0;
    qsizetype to = 0;  // one past the end
};

struct Attribute {
    QString qualifiedName;
    Span span;  // the blank before it included
};

// A part's text as its bytes hold it (by a byte-order mark, else UTF-8), to be written back alike.
struct PartText {
    QString text;
    QStringConverter::Encoding encoding = QStringConverter::Utf8;
    bool byteOrderMark = false;
};

// A byte-order mark fixes the encoding and is written again by encode; without one the part must
// be valid UTF-8, as any decoding error makes it unreadable.
std::optional<PartText> decode(const QByteArray& bytes) {
    PartText part;
    if (const auto marked = QStringConverter::encodingForData(bytes)) {
        part.encoding = *marked;
        part.byteOrderMark = true;
    }
    QStringDecoder decoder(part.encoding);
    part.text = decoder(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return part;
}

QByteArray encode(const PartText& part) {
    QStringEncoder encoder(part.encoding, part.byteOrderMark ? QStringConverter::Flag::WriteBom
                                                             : QStringConverter::Flag::Default);
    return encoder(part.text);
}

bool isBlank(QChar c) {
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r';
}

// The attributes of a well-formed start tag, where they stand in text. A value may hold '>'
// and blanks but never '<', so the tag begins at the last '<' before its end.
std::vector<Attribute> attributesOf(const QString& text, Span tag) {
    // The element name is skipped first, so the scan starts at the blank after it.
    std::vector<Attribute> attributes;
    qsizetype at = tag.from + 1;
    while (at < tag.to && !isBlank(text[at]) && text[at] != u'/' && text[at] != u'>') ++at;
    for (;;) {
        const qsizetype blank = at;
        while (at < tag.to && isBlank(text[at])) ++at;
        if (at >= tag.to || text[at] == u'/' || text[at] == u'>')
            return attributes;
        const qsizetype nameFrom = at;
        while (at < tag.to && !isBlank(text[at]) && text[at] != u'=') ++at;
        const QString name = text.mid(nameFrom, at - nameFrom);
        while (at < tag.to && text[at] != u'"' && text[at] != u'\'') ++at;
        // An unquoted or unterminated value ends the scan with the attributes found so far.
        if (at >= tag.to)
            return attributes;
        // Example: in <draw:image xlink:href="a>b" xlink:type='simple'/> the first span runs from
        // the blank after the name to just past the quote after a>b, so cutting it leaves
        // <draw:image xlink:type='simple'/>; indexOf passes over the '>' inside the quotes.
        const QChar quote = text[at];
        at = text.indexOf(quote, at + 1);
        if (at < 0 || at >= tag.to)
            return attributes;
        ++at;
        attributes.push_back({name, {blank, at}});
    }
}

// Spans are applied left to right; one that starts inside text already cut, such as an element
// nested in another that goes out whole, is skipped because the outer cut covers it.
QString withoutSpans(const QString& text, std::vector<Span> spans) {
    std::sort(spans.begin(), spans.end(),
              [](const Span& a, const Span& b) { return a.from < b.from; });
    QString result;
    result.reserve(text.size());
    qsizetype at = 0;
    for (const Span& span : spans) {
        if (span.from < at)
            continue;
        result += QStringView(text).sliced(at, span.from - at);
        at = span.to;
    }
    result += QStringView(text).sliced(at);
    return result;
}

// Reads the part and collects the spans to take out: chooser gets every start element with
// where its tag stands and adds spans; an element whose whole span is wanted is asked for
// with wholeElement. nullopt when the part is no well-formed XML.
using Chooser = std::function<void(const QXmlStreamReader&, const QString& text, Span tag,
                                   bool* wholeElement, std::vector<Span>& spans)>;

std::optional<QByteArray> strip(const QByteArray& bytes, const Chooser& choose) {
    std::optional<PartText> part = decode(bytes);
    if (!part)
        return std::nullopt;
    QXmlStreamReader reader(part->text);
    std::vector<Span> spans;
    // The depth and the start of each open element that goes out whole.
    std::vector<std::pair<int, qsizetype>> takenOut;
    int depth = 0;
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        // After a start element this is the position just past its '>'.
        const qsizetype offset = qsizetype(reader.characterOffset());
        if (token == QXmlStreamReader::StartElement) {
            ++depth;
            const Span tag{part->text.lastIndexOf(u'<', offset - 1), offset};
            bool whole = false;
            choose(reader, part->text, tag, &whole, spans);
            if (whole)
                takenOut.emplace_back(depth, tag.from);
        } else if (token == QXmlStreamReader::EndElement) {
            // Deeper elements end first, so the element marked at this depth is the one closing
            // here; its span runs from its '<' to past its end tag.
            if (!takenOut.empty() && takenOut.back().first == depth) {
                spans.push_back({takenOut.back().second, offset});
                takenOut.pop_back();
            }
            --depth;
        }
    }
    if (reader.hasError())
        return std::nullopt;
    if (spans.empty())
        return bytes;
    part->text = withoutSpans(part->text, spans);
    return encode(*part);
}

bool isHyperlinkRelationship(const QXmlStreamAttributes& attributes) {
    // Only the end of the Type URI is checked, so a hyperlink type in any relationship namespace
    // qualifies.
    return attributes.value(QLatin1String("Type")).endsWith(QLatin1String("/hyperlink"));
}

// A reference to a part of the package ("Pictures/1.png", "./Object 1"), not to a file beside
// it, above it or anywhere else.
bool namesPackagePart(const QString& reference, const QSet<QString>& packageParts) {
    QString path = QUrl::fromPercentEncoding(reference.trimmed().toUtf8());
    while (path.startsWith(QLatin1String("./"))) path.remove(0, 2);
    while (path.endsWith(QLatin1Char('/'))) path.chop(1);
    if (path.isEmpty() || path.startsWith(QLatin1Char('/')) || path.contains(QLatin1Char(':')) ||
        path.contains(QLatin1Char('\\')))
        return false;
    for (const QString& step : path.split(QLatin1Char('/')))
        if (step == QLatin1String("..") || step == QLatin1String("."))
            return false;
    if (packageParts.contains(path))
        return true;
    // A folder such as Object 1 counts as a part when some entry lies under it, e.g. Object
    // 1/content.xml.
    const QString folder = path + QLatin1Char('/');
    for (const QString& part : packageParts)
        if (part.startsWith(folder))
            return true;
    return false;
}

bool fail(QString* error, const QString& reason) {
    if (error)
        *error = reason;
    return false;
}

QString zipReason(zip_t* zip) {
    return QString::fromUtf8(zip_error_strerror(zip_get_error(zip)));
}

// Entries of unknown size or over kMaxPartBytes are refused before anything is allocated, and a
// short read counts as failure.
std::optional<QByteArray> readEntry(zip_t* zip, zip_uint64_t index) {
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat_index(zip, index, 0, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE) ||
        stat.size > kMaxPartBytes)
        return std::nullopt;
    zip_file_t* file = zip_fopen_index(zip, index, 0);
    if (!file)
        return std::nullopt;
    QByteArray bytes(qsizetype(stat.size), Qt::Uninitialized);
    const zip_int64_t read = zip_fread(file, bytes.data(), stat.size);
    zip_fclose(file);
    if (read < 0 || zip_uint64_t(read) != stat.size)
        return std::nullopt;
    return bytes;
}

bool replaceEntry(zip_t* zip, zip_uint64_t index, const QByteArray& bytes) {
    // At least one byte is allocated so an empty part still gets a buffer of its own.
    void* copy = std::malloc(size_t(std::max<qsizetype>(bytes.size(), 1)));
    if (!copy)
        return false;
    std::memcpy(copy, bytes.constData(), size_t(bytes.size()));
    zip_error_t error;
    zip_error_init(&error);
    // libzip frees the copy once the archive is written.
    zip_source_t* source = zip_source_buffer_create(copy, zip_uint64_t(bytes.size()), 1, &error);
    zip_error_fini(&error);
    if (!source) {
        std::free(copy);
        return false;
    }
    // When the replace fails the source is still ours; freeing it also frees the copy, as the
    // source was created to own it.
    if (zip_file_replace(zip, index, source, 0) != 0) {
        zip_source_free(source);
        return false;
    }
    return true;
}

}  // namespace

namespace PackageLinks {

std::optional<QByteArray> StripRelationships(const QByteArray& relationshipsPart) {
    return strip(relationshipsPart, [](const QXmlStreamReader& reader, const QString&, Span,
                                       bool* wholeElement, std::vector<Span>&) {
        // A relationship goes out whole when its TargetMode is External, compared without regard
        // to case, and its type is not a hyperlink.
        const QXmlStreamAttributes attributes = reader.attributes();
        *wholeElement = reader.name() == QLatin1String("Relationship") &&
                        attributes.value(QLatin1String("TargetMode"))
                                .compare(QLatin1String("External"), Qt::CaseInsensitive) == 0 &&
                        !isHyperlinkRelationship(attributes);
    });
}

std::optional<QByteArray> StripOpenDocumentLinks(const QByteArray& xmlPart,
                                                 const QSet<QString>& packageParts) {
    return strip(xmlPart, [&packageParts](const QXmlStreamReader& reader, const QString& text,
                                          Span tag, bool*, std::vector<Span>& spans) {
        // A hyperlink's target is only followed when the reader clicks it.
        if (reader.name() == QLatin1String("a"))
            return;
        // Only xlink:href attributes that name something other than a package part are cut; the
        // reader gives no text positions for attributes, so attributesOf finds them again in the
        // raw tag by qualified name.
        for (const QXmlStreamAttribute& attribute : reader.attributes()) {
            if (attribute.namespaceUri() != kXlinkNamespace ||
                attribute.name() != QLatin1String("href") ||
                namesPackagePart(attribute.value().toString(), packageParts))
                continue;
            const QString name = attribute.qualifiedName().toString();
            for (const Attribute& written : attributesOf(text, tag))
                if (written.qualifiedName == name)
                    spans.push_back(written.span);
        }
    });
}

bool StripExternal(const QString& path, QString* error) {
    int code = ZIP_ER_OK;
    zip_t* zip = zip_open(QFile::encodeName(path).constData(), 0, &code);
    // Not a ZIP archive: there is nothing to strip, so the call succeeds without change.
    if (!zip && code == ZIP_ER_NOZIP)
        return true;
    if (!zip) {
        zip_error_t reason;
        zip_error_init_with_code(&reason, code);
        const QString text = QString::fromUtf8(zip_error_strerror(&reason));
        zip_error_fini(&reason);
        return fail(error, QStringLiteral("the document is no readable package: %1").arg(text));
    }
    const zip_int64_t count = zip_get_num_entries(zip, 0);
    // All entry names are collected first so any reference can be checked against the whole
    // package.
    QSet<QString> parts;
    for (zip_int64_t i = 0; i < count; ++i)
        if (const char* name = zip_get_name(zip, zip_uint64_t(i), 0))
            parts.insert(QString::fromUtf8(name));
    bool changed = false;
    for (zip_int64_t i = 0; i < count; ++i) {
        const char* entryName = zip_get_name(zip, zip_uint64_t(i), 0);
        const QString name = entryName ? QString::fromUtf8(entryName) : QString();
        const bool relationships = name.endsWith(QLatin1String(".rels"), Qt::CaseInsensitive);
        if (!relationships && !name.endsWith(QLatin1String(".xml"), Qt::CaseInsensitive))
            continue;
        const std::optional<QByteArray> bytes = readEntry(zip, zip_uint64_t(i));
        // A part that cannot be read, is too large or is not well-formed XML fails the whole call.
        const std::optional<QByteArray> stripped = !bytes ? std::nullopt
                                                   : relationships
                                                       ? StripRelationships(*bytes)
                                                       : StripOpenDocumentLinks(*bytes, parts);
        if (!stripped) {
            // zip_discard drops every pending replacement, so the file on disk stays as it was.
            zip_discard(zip);
            return fail(error,
                        QStringLiteral("the part %1 of the document cannot be read").arg(name));
        }
        // A part with nothing cut comes back byte for byte, so it is not rewritten.
        if (*stripped == *bytes)
            continue;
        if (!replaceEntry(zip, zip_uint64_t(i), *stripped)) {
            const QString reason = zipReason(zip);
            zip_discard(zip);
            return fail(error,
                        QStringLiteral("the part %1 cannot be replaced: %2").arg(name, reason));
        }
        changed = true;
    }
    // With no part changed the archive is closed without writing.
    if (!changed) {
        zip_discard(zip);
        return true;
    }
    // zip_close writes all replacements at once; when it fails the handle stays open and is freed
    // with zip_discard.
    if (zip_close(zip) != 0) {
        const QString reason = zipReason(zip);
        zip_discard(zip);
        return fail(error, QStringLiteral("the document cannot be written: %1").arg(reason));
    }
    return true;
}

}  // namespace PackageLinks
