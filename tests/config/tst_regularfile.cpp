/*
 * Checks that files named from outside are read or written only when they are regular files. The
 * helper make turns one path into a regular file, a FIFO, a folder, a symbolic link, or nothing.
 * addKinds lists these kinds together with the reason each one is expected to give. The tests run
 * RegularFile::Read, RegularFile::IsRegular, IsPlainTextFile, the start-up settings read, IniFile
 * writes and language pack reads against these kinds. Every test that may make a FIFO ends by
 * checking through FifoTrap that it was never opened.
 */
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include "config/AppPaths.h"
#include "config/FileUtils.h"
#include "config/IniFile.h"
#include "config/LanguagePackInUse.h"
#include "config/LanguagePacks.h"
#include "config/RegularFile.h"
#include "config/Settings.h"
#include "config/Translation.h"
#include "support/FifoTrap.h"
#include "support/TempProgramFolder.h"
#include "support/TestFiles.h"

namespace {

// Makes path a regular file, a FIFO (kept by fifo), a folder, or a link.
void make(const QString& path, const QString& what, std::unique_ptr<FifoTrap>& fifo) {
    // Any what that is not one of the four words is taken as a link target, so rows such as
    // /dev/zero or /nonexistent/file make a symbolic link to it; a FIFO is handed back through
    // fifo, so it outlives this call and can be checked afterwards.
    if (what == QLatin1String("file"))
        WriteTestFile(path, "[Option]\nCompressLevel=3\n");
    else if (what == QLatin1String("FIFO"))
        fifo = std::make_unique<FifoTrap>(path);
    else if (what == QLatin1String("folder"))
        QVERIFY(QDir().mkpath(path));
    else if (what != QLatin1String("nothing"))
        QVERIFY(QFile::link(what, path));
}

// A dangling link gives the same reason as nothing at all, and a link to a device the same reason
// as a FIFO, so the link is followed before the kind is judged; a folder has a reason of its own.
void addKinds() {
    QTest::addColumn<QString>("what");     // file, FIFO, folder, nothing, else a link to it
    QTest::addColumn<QString>("problem");  // empty: read
    QTest::newRow("a regular file") << "file"
                                    << "";
    QTest::newRow("nothing") << "nothing"
                             << "no such file";
    QTest::newRow("a link to nothing") << "/nonexistent/file"
                                       << "no such file";
    QTest::newRow("a FIFO") << "FIFO"
                            << "not a regular file";
    QTest::newRow("a link to a device") << "/dev/zero"
                                        << "not a regular file";
    QTest::newRow("a folder") << "folder"
                              << "not a file";
}

}  // namespace

// Files a user, a document or a setting names are opened only when they are regular files:
// a FIFO or a device there neither blocks nor fills the memory, and is said.
class TestRegularFile : public QObject {
    Q_OBJECT
private slots:
    void readTakesRegularFilesOnly_data() { addKinds(); }
    void readTakesRegularFilesOnly();
    void readRefusesWhatIsTooLarge();
    void settingsFileThatIsNoRegularFile_data();
    void settingsFileThatIsNoRegularFile();
    void writeLeavesWhatIsNoRegularFile_data();
    void writeLeavesWhatIsNoRegularFile();
    void languagePackThatIsNoRegularFile_data();
    void languagePackThatIsNoRegularFile();
};

void TestRegularFile::readTakesRegularFilesOnly() {
    QFETCH(QString, what);
    QFETCH(QString, problem);
    // Each row gets a fresh temporary folder, so an entry made by one row never meets the next.
    const QTemporaryDir folder;
    std::unique_ptr<FifoTrap> fifo;
    make(folder.filePath(QStringLiteral("named")), what, fifo);
    const QString path = folder.filePath(QStringLiteral("named"));
    QString said;
    // Read returns no value when it refuses and puts the reason in said; the regular test file is
    // far under the 1024-byte limit, so only its kind decides.
    const std::optional<QByteArray> bytes = RegularFile::Read(path, 1024, &said);
    QCOMPARE(bytes.has_value(), problem.isEmpty());
    QCOMPARE(said, problem);
    // IsRegular and IsPlainTextFile must judge every kind the way Read does.
    QCOMPARE(RegularFile::IsRegular(path), problem.isEmpty());
    QCOMPARE(IsPlainTextFile(path), problem.isEmpty());
    QVERIFY(!fifo || !fifo->opened());
}

void TestRegularFile::readRefusesWhatIsTooLarge() {
    const QTemporaryDir folder;
    // A 2048-byte file against limits of 2047 and 2048: one byte over is refused as too large,
    // while a file exactly at the limit is read whole, so the limit is inclusive.
    WriteTestFile(folder.filePath("big"), QByteArray(2048, 'x'));
    QString said;
    QVERIFY(!RegularFile::Read(folder.filePath("big"), 2047, &said));
    QCOMPARE(said, QStringLiteral("too large"));
    QCOMPARE(RegularFile::Read(folder.filePath("big"), 2048, &said)->size(), 2048);
}

// The same kinds as addKinds, without the dangling link.
void TestRegularFile::settingsFileThatIsNoRegularFile_data() {
    QTest::addColumn<QString>("what");
    QTest::addColumn<QString>("problem");
    QTest::newRow("a regular file") << "file"
                                    << "";
    QTest::newRow("nothing") << "nothing"
                             << "no such file";
    QTest::newRow("a FIFO") << "FIFO"
                            << "not a regular file";
    QTest::newRow("a link to a device") << "/dev/zero"
                                        << "not a regular file";
    QTest::newRow("a folder") << "folder"
                              << "not a file";
}

// The settings read gives the defaults and the reason, and writes nothing over the file.
void TestRegularFile::settingsFileThatIsNoRegularFile() {
    QFETCH(QString, what);
    QFETCH(QString, problem);
    // WithLanguages gives the program folder its language files; any settings file already there
    // is removed, so make can put the chosen kind at that path.
    const TempProgramFolder program(TempProgramFolder::WithLanguages);
    std::unique_ptr<FifoTrap> fifo;
    QFile::remove(program.paths().configIni());
    make(program.paths().configIni(), what, fifo);
    QString readFailure;
    QString writeFailure;
    const Settings settings =
        Settings::StartupRead(program.paths(), QDate(2024, 5, 1), &writeFailure, &readFailure);
    // A missing file gives no read failure, while each other kind gives its reason; the write
    // never fails, because a kind that was not read is not written at all.
    const bool missing = problem == QLatin1String("no such file");
    QCOMPARE(readFailure, missing ? QString() : problem);
    QCOMPARE(writeFailure, QString());
    // CompressLevel=3 comes only from the regular file; every other kind leaves the default of 2,
    // and BackTime is 10 in all cases.
    QCOMPARE(settings.compressLevel, problem.isEmpty() ? 3 : 2);
    QCOMPARE(settings.backTimeDays, 10);
    // Only a file that was read or missing is written (BackTime).
    QCOMPARE(RegularFile::IsRegular(program.paths().configIni()), problem.isEmpty() || missing);
    QVERIFY(!fifo || !fifo->opened());
}

void TestRegularFile::writeLeavesWhatIsNoRegularFile_data() {
    QTest::addColumn<QString>("what");
    QTest::newRow("a FIFO") << "FIFO";
    QTest::newRow("a link to a device") << "/dev/zero";
}

void TestRegularFile::writeLeavesWhatIsNoRegularFile() {
    QFETCH(QString, what);
    const QTemporaryDir folder;
    std::unique_ptr<FifoTrap> fifo;
    make(folder.filePath(QStringLiteral("config.ini")), what, fifo);
    // IniFile takes the path without checking it; the refusal must come from writeInt as an
    // IniWriteError whose text is the reason.
    IniFile ini(folder.filePath(QStringLiteral("config.ini")));
    try {
        ini.writeInt(QStringLiteral("Option"), QStringLiteral("BackTime"), 10);
        QFAIL("the write went through");
    } catch (const IniWriteError& error) {
        QCOMPARE(QString::fromUtf8(error.what()), QStringLiteral("not a regular file"));
    }
    // The entry at the path is still no regular file, so the write did not replace the FIFO or the
    // link with a file.
    QVERIFY(!QFileInfo(ini.path()).isFile());
    QVERIFY(!fifo || !fifo->opened());
}

void TestRegularFile::languagePackThatIsNoRegularFile_data() {
    QTest::addColumn<QString>("what");
    QTest::newRow("a FIFO") << "FIFO";
    QTest::newRow("a link to a device") << "/dev/zero";
}

void TestRegularFile::languagePackThatIsNoRegularFile() {
    QFETCH(QString, what);
    const QTemporaryDir folder;
    std::unique_ptr<FifoTrap> fifo;
    make(folder.filePath(QStringLiteral("Pack.ini")), what, fifo);
    const QString pack = folder.filePath(QStringLiteral("Pack.ini"));
    // A pack that is no regular file gives a default PackFont, field for field, rather than an
    // error.
    const PackFont font = LanguagePacks::ReadPackFont(pack);
    QCOMPARE(font.font, PackFont().font);
    QCOMPARE(font.size, PackFont().size);
    {
        const LanguagePackInUse languagePack(pack);
        QCOMPARE(ReadTranslation(QStringLiteral("Hint")), QString());
    }
    QVERIFY(!fifo || !fifo->opened());
}

QTEST_GUILESS_MAIN(TestRegularFile)
#include "tst_regularfile.moc"
