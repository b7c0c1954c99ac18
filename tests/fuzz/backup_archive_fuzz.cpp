// The backup archive as found on disk: a damaged archive is refused and left as it was; one
// that is taken is updated into a sound archive holding the new entry and the old ones.
#include <zip.h>

#include <QFile>
#include <stdexcept>

#include "FuzzApplication.h"
#include "maintenance/BackupArchive.h"

namespace {

QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        FuzzApplication::fail("the scratch folder cannot be written");
}

// The entry's bytes, read through libzip with its consistency checks.
QByteArray entryOf(const QString& archivePath, const char* name) {
    int code = 0;
    zip_t* zip =
        zip_open(QFile::encodeName(archivePath).constData(), ZIP_CHECKCONS | ZIP_RDONLY, &code);
    if (!zip)
        FuzzApplication::fail("an updated archive does not open");
    QByteArray bytes;
    if (zip_file_t* file = zip_fopen(zip, name, 0)) {
        char buffer[4096];
        zip_int64_t got;
        while ((got = zip_fread(file, buffer, sizeof buffer)) > 0)
            bytes.append(buffer, qsizetype(got));
        zip_fclose(file);
    }
    zip_discard(zip);
    return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString folder = FuzzApplication::scratchFolder();
    const QString archivePath = folder + QStringLiteral("/FLN_BkFile.zip");
    const QString source = folder + QStringLiteral("/data.fnd");
    const QByteArray content("the collection file\n");
    writeFile(source, content);
    const QByteArray before = FuzzApplication::bytes(data, size);
    writeFile(archivePath, before);
    try {
        BackupArchive archive(archivePath);
        archive.putFile("data/data.fnd", source);
        archive.commit([](double) {});
    } catch (const std::runtime_error&) {
        if (readFile(archivePath) != before)
            FuzzApplication::fail("a refused archive was changed");
        return 0;
    }
    if (entryOf(archivePath, "data/data.fnd") != content)
        FuzzApplication::fail("the updated archive does not hold the new entry");
    return 0;
}
