/*
 * KindOf tells a word-processor file's kind from its bytes, not its name. It checks in order: a
 * compound file holding the Word stream name, then RTF, then a zip package opened with libzip and
 * judged by its entries. Anything else is Unknown.
 */
#include "formats/WordFileContent.h"

#include <zip.h>

#include <string_view>

namespace {

constexpr char kCompoundFileSignature[] = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1";
// The name of the main stream of a Word document in the compound file's directory.
constexpr char16_t kWordStreamName[] = u"WordDocument";
constexpr char kOpenDocumentText[] = "application/vnd.oasis.opendocument.text";

bool isWordCompoundFile(const QByteArray& bytes) {
    if (!bytes.startsWith(QByteArrayView(kCompoundFileSignature, 8)))
        return false;
    QByteArray name;
    // The stream name is searched as little-endian UTF-16 bytes, low byte first. It may match
    // anywhere in the file, since the directory is not parsed.
    for (const char16_t c : std::u16string_view(kWordStreamName)) {
        name.append(char(c & 0xFF));
        name.append(char(c >> 8));
    }
    return bytes.contains(name);
}

// The first bytes of an entry, at most max of them; empty when the entry is missing.
QByteArray entryStart(zip_t* archive, const char* name, qsizetype max) {
    zip_file_t* entry = zip_fopen(archive, name, 0);
    if (!entry)
        return {};
    // The buffer is sized for max bytes and then cut to what zip_fread read; a read error leaves
    // it empty.
    QByteArray data(max, Qt::Uninitialized);
    const zip_int64_t read = zip_fread(entry, data.data(), zip_uint64_t(max));
    zip_fclose(entry);
    data.resize(read < 0 ? 0 : qsizetype(read));
    return data;
}

FileKind packageKind(zip_t* archive) {
    // A package holding both entries counts as WordXml because this check comes first.
    if (zip_name_locate(archive, "word/document.xml", 0) >= 0)
        return FileKind::WordXml;
    if (zip_name_locate(archive, "content.xml", 0) >= 0 &&
        entryStart(archive, "mimetype", 128).startsWith(kOpenDocumentText))
        return FileKind::OpenDocument;
    return FileKind::Unknown;
}

FileKind zipPackageKind(const QByteArray& bytes) {
    if (!bytes.startsWith("PK\x03\x04"))
        return FileKind::Unknown;
    zip_error_t error;
    zip_error_init(&error);
    // With freep 0, the source reads the bytes in place without owning them.
    zip_source_t* source =
        zip_source_buffer_create(bytes.constData(), zip_uint64_t(bytes.size()), 0, &error);
    zip_t* archive = source ? zip_open_from_source(source, ZIP_RDONLY, &error) : nullptr;
    FileKind kind = FileKind::Unknown;
    if (archive) {
        kind = packageKind(archive);
        zip_discard(archive);  // frees the source too
    } else if (source) {
        zip_source_free(source);
    }
    zip_error_fini(&error);
    return kind;
}

bool isRtf(const QByteArray& bytes) {
    qsizetype start = 0;
    while (start < bytes.size() && QChar::isSpace(uchar(bytes[start]))) ++start;
    return QByteArrayView(bytes).sliced(start).startsWith("{\\rtf");
}

}  // namespace

namespace WordFileContent {

FileKind KindOf(const QByteArray& bytes) {
    if (isWordCompoundFile(bytes))
        return FileKind::Word;
    if (isRtf(bytes))
        return FileKind::Rtf;
    return zipPackageKind(bytes);
}

}  // namespace WordFileContent
