/*
 * Resolves fixture paths under the folder compiled in as FOLIONEST_FORMAT_FIXTURES_DIR. A missing
 * path, an unreadable file or a folder with no matching files prints a line in QtTest's FAIL style
 * and ends the process.
 */
#include "support/FormatFixtures.h"

#include <cstdio>
#include <cstdlib>

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// Not qFatal: a missing fixture is a checkout's fault, not a crash of the code under test.
[[noreturn]] void stopForMissing(const QString& what) {
    std::fprintf(stderr, "FAIL!  : missing format fixture %s\n", qPrintable(what));
    std::fflush(stderr);
    // _Exit skips exit handlers and static destructors, so none of the test's half-built state is
    // torn down.
    std::_Exit(EXIT_FAILURE);
}

}  // namespace

QString FormatFixturePath(const QString& relative) {
    const QString path = QStringLiteral(FOLIONEST_FORMAT_FIXTURES_DIR "/") + relative;
    if (!QFileInfo::exists(path))
        stopForMissing(path);
    return path;
}

QByteArray ReadFormatFixture(const QString& relative) {
    QFile file(FormatFixturePath(relative));
    if (!file.open(QIODevice::ReadOnly))
        stopForMissing(file.fileName());
    return file.readAll();
}

QStringList FormatFixtureFiles(const QString& folder, const QStringList& patterns) {
    const QString path = FormatFixturePath(folder);
    const QStringList names = QDir(path).entryList(patterns, QDir::Files, QDir::Name);
    if (names.isEmpty())
        stopForMissing(path + QLatin1Char('/') + patterns.join(QLatin1Char(' ')));
    return names;
}
