// An archive chosen for a restore: one that is refused leaves nothing behind beside the
// collection; one that is taken holds a collection that opens and that the engine finds sound.
#include <QDir>
#include <QFile>
#include <stdexcept>

#include "FuzzApplication.h"
#include "maintenance/RestoredCollection.h"
#include "store/CollectionDb.h"

namespace {

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        FuzzApplication::fail("the scratch folder cannot be written");
}

QStringList listing(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString folder = FuzzApplication::scratchFolder();
    const QString archive = folder + QStringLiteral("/chosen.zip");
    const QString dataFile = folder + QStringLiteral("/data/data.fnd");
    QDir().mkpath(folder + QStringLiteral("/data"));
    writeFile(archive, FuzzApplication::bytes(data, size));
    const QStringList before = listing(folder + QStringLiteral("/data"));
    try {
        const RestoredCollection restored(archive, dataFile);
        CollectionDb collection(restored.path());
        if (!collection.integrityProblems().isEmpty())
            FuzzApplication::fail("a damaged collection was taken");
    } catch (const std::runtime_error&) {
    }
    if (listing(folder + QStringLiteral("/data")) != before)
        FuzzApplication::fail("the restore left a file beside the collection");
    return 0;
}
