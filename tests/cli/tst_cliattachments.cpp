#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>
#include <QtTest>

#include "cli/CliTestRun.h"
#include "documents/PasswordHash.h"
#include "store/CollectionDb.h"
#include "support/TempProgramFolder.h"

namespace {

QString writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    return path;
}

}  // namespace

// folionest-cli attach, attachments and detach.
class TestCliAttachments : public QObject {
    Q_OBJECT
private slots:
    void attachListAndDetach();
    void refusals_data();
    void refusals();
    void protectedNodeNeedsItsPassword();
};

void TestCliAttachments::attachListAndDetach() {
    TempProgramFolder folder;
    folder.writeFile("config.ini", "[Option]\nMaxAccess=1\n");
    const NodeId node = CollectionDb(folder.dataFile()).insertNode(0, QStringLiteral("Letters"));
    QTemporaryDir files;
    const QString small = writeFile(files.filePath("small.txt"), "hello");
    const QString exact = writeFile(files.filePath("exact.bin"), QByteArray(1 << 20, 'e'));
    const QString big = writeFile(files.filePath("big.bin"), QByteArray((1 << 20) + 1, 'b'));
    const QString id = QString::number(node);
    QCOMPARE(runOn(folder, {"attach", id, small}).out, QStringLiteral("1\n"));
    QCOMPARE(runOn(folder, {"attach", id, exact}).out, QStringLiteral("2\n"));
    const CliRun linked = runOn(folder, {"attach", id, big});
    QCOMPARE(linked.out, QStringLiteral("3\n"));
    QVERIFY(linked.err.contains(QStringLiteral("link")));
    QCOMPARE(runOn(folder, {"attach", id, small, "--link"}).status, int(CliExitOk));
    QCOMPARE(runOn(folder, {"attachments", id}).out,
             QStringLiteral("1\tstored\t5\t%1\n2\tstored\t1048576\t%2\n3\tlinked\t1048577\t%3\n"
                            "4\tlinked\t5\t%1\n")
                 .arg(small, exact, big));
    QCOMPARE(runOn(folder, {"detach", "2"}).status, int(CliExitOk));
    QCOMPARE(runOn(folder, {"attachments", id}).out.count(u'\n'), 3);
}

void TestCliAttachments::refusals_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    QTest::newRow("no such node") << QStringList{"attach", "9", "/etc/hostname"}
                                  << int(CliExitFailure);
    QTest::newRow("no such file") << QStringList{"attach", "1", "/no/such/file"}
                                  << int(CliExitFailure);
    QTest::newRow("no such attachment") << QStringList{"detach", "7"} << int(CliExitFailure);
    QTest::newRow("not an ID") << QStringList{"detach", "x"} << int(CliExitUsage);
    QTest::newRow("--link elsewhere")
        << QStringList{"attachments", "1", "--link"} << int(CliExitUsage);
}

void TestCliAttachments::refusals() {
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    TempProgramFolder folder;
    CollectionDb(folder.dataFile()).insertNode(0, QStringLiteral("Letters"));
    QCOMPARE(runOn(folder, arguments).status, status);
}

void TestCliAttachments::protectedNodeNeedsItsPassword() {
    TempProgramFolder folder;
    const NodeId node = CollectionDb(folder.dataFile()).insertNode(0, QStringLiteral("Private"));
    QTemporaryDir files;
    const QString file = writeFile(files.filePath("x.txt"), "x");
    const QString id = QString::number(node);
    QCOMPARE(runOn(folder, {"attach", id, file, "--password", "pw"}).status, int(CliExitOk));
    CollectionDb(folder.dataFile()).setPassword(node, HashPassword(QStringLiteral("pw")));
    QCOMPARE(runOn(folder, {"attachments", id}).status, int(CliExitFailure));
    QCOMPARE(runOn(folder, {"detach", "1"}).status, int(CliExitFailure));
    QCOMPARE(runOn(folder, {"attachments", id, "--password", "pw"}).out.count(u'\n'), 1);
    QCOMPARE(runOn(folder, {"detach", "1", "--password", "pw"}).status, int(CliExitOk));
}

QTEST_MAIN(TestCliAttachments)
#include "tst_cliattachments.moc"
