#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QHash>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QtTest>
#include <memory>
#include <vector>

#include "documents/BodyCodec.h"
#include "documents/DocumentStream.h"
#include "documents/NodeContent.h"
#include "documents/NodeKeyWrap.h"
#include "documents/NodeKeys.h"
#include "documents/SealedContent.h"
#include "store/CollectionDb.h"
#include "store/Statement.h"
#include "support/PrivateRuntimeFolder.h"
#include "support/RandomBytes.h"
#include "support/TempProgramFolder.h"

namespace {

constexpr int kRounds = 40;
constexpr int kPasswordRounds = 16;
const QString kPassword = QStringLiteral("kill me not");

// One text file a node is given; its first line names it.
struct Version {
    QString file;
    QString text;
};

struct Node {
    int id = 0;
    std::vector<Version> versions;
    int stored = -1;     // index of the version the body holds
    qint64 putMs = 0;    // how long a whole put of this node took
    qint64 writeMs = 0;  // of which with a hot journal: while the file itself changes
};

// Lines of random words, about size bytes, starting with the label.
QByteArray wordText(const QString& label, int size, quint32 seed) {
    QRandomGenerator generator(seed);
    QByteArray text = label.toUtf8() + '\n';
    text.reserve(size + 16);
    int line = 0;
    while (text.size() < size) {
        const int length = 2 + int(generator.bounded(9));
        for (int i = 0; i < length; ++i) text.append(char('a' + generator.bounded(26)));
        line += length + 1;
        text.append(line > 72 ? '\n' : ' ');
        if (line > 72)
            line = 0;
    }
    return text;
}

// True when the rollback journal is hot: its header is complete, which the engine writes only
// once it is about to change the database file itself. A journal without it is ignored.
bool journalIsHot(const QString& journal) {
    static const QByteArray magic("\xd9\xd5\x05\xf9\x20\xa1\x63\xd7", 8);
    QFile file(journal);
    return file.open(QIODevice::ReadOnly) && file.read(8) == magic;
}

// How one run of a command ended.
struct RunEnd {
    bool completed = false;   // exited by itself with status 0
    bool hotJournal = false;  // killed while it changed the database file
    qint64 elapsedMs = 0;
    qint64 journalMs = -1;  // when the journal became hot; -1: never seen
};

// One folionest-cli command on the folder, to be killed.
class CliRun {
public:
    // input: its standard input; password: FOLIONEST_PASSWORD (none when null).
    CliRun(const TempProgramFolder& folder, const QStringList& arguments,
           const QByteArray& input = QByteArray(), const QString& password = QString())
        : m_journal(folder.dataFile() + QStringLiteral("-journal")) {
        if (!password.isNull()) {
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            environment.insert(QStringLiteral("FOLIONEST_PASSWORD"), password);
            m_process.setProcessEnvironment(environment);
        }
        m_process.start(
            QStringLiteral(FOLIONEST_PROGRAM_DIR "/folionest-cli"),
            QStringList{QStringLiteral("--folder"), folder.paths().programFolder()} + arguments);
        m_process.write(input);
        m_process.closeWriteChannel();
        m_clock.start();
    }

    // Waits until it changes the database file (its journal is hot) or the run ended.
    void waitForJournal() {
        while (m_end.journalMs < 0 && m_process.state() != QProcess::NotRunning) {
            if (journalIsHot(m_journal))
                m_end.journalMs = m_clock.elapsed();
            else
                m_process.waitForFinished(1);
        }
    }

    // Lets it run for ms more (or to its end when negative), then kills it with SIGKILL.
    RunEnd killAfter(int ms) {
        if (m_process.state() != QProcess::NotRunning)
            m_process.waitForFinished(ms);
        m_process.kill();
        m_process.waitForFinished(-1);
        m_end.elapsedMs = m_clock.elapsed();
        m_end.completed =
            m_process.exitStatus() == QProcess::NormalExit && m_process.exitCode() == 0;
        m_end.hotJournal = !m_end.completed && journalIsHot(m_journal);
        m_errors = m_process.readAllStandardError();
        return m_end;
    }

    const QByteArray& errors() const { return m_errors; }

private:
    QProcess m_process;
    QElapsedTimer m_clock;
    QString m_journal;
    RunEnd m_end;
    QByteArray m_errors;
};

QStringList putArguments(const Node& node, int version) {
    return {QStringLiteral("put"), QString::number(node.id), node.versions[size_t(version)].file};
}

// A protected node's content: a large body and large stored attachments, as stored plain.
struct ProtectedNode {
    NodeId id = 0;
    QByteArray body;
    std::vector<std::pair<qint64, QByteArray>> attachments;  // ID, data
    bool sealed = false;
    qint64 runMs[2] = {0, 0};    // a whole passwd that sets (0) or removes (1) the password
    qint64 writeMs[2] = {0, 0};  // of which with a hot journal
};

// Recognises stored bodies as versions. A stream is loaded in full the first time it is seen;
// the same bytes again are the same document.
class VersionFinder {
public:
    // The index of the version the body holds; -1 with a reason when it holds none.
    int versionOf(const Node& node, const QByteArray& body, QString& problem) {
        try {
            const QByteArray stream = BodyCodec::DecompressStream(body);
            const QByteArray key = QCryptographicHash::hash(stream, QCryptographicHash::Sha256);
            if (!m_known.contains(key))
                m_known.insert(key, fullyDecoded(node, stream, problem));
            return m_known.value(key);
        } catch (const BodyError& e) {
            problem = QString::fromUtf8(e.what());
            return -1;
        }
    }

private:
    static int fullyDecoded(const Node& node, const QByteArray& stream, QString& problem) {
        QTextDocument document;
        DocumentStream::Load(stream, document);
        const QString text = document.toPlainText();
        if (DocumentStream::PlainText(stream) != text) {
            problem = QStringLiteral("plain-text record and document differ");
            return -1;
        }
        for (size_t i = 0; i < node.versions.size(); ++i)
            if (node.versions[i].text == text)
                return int(i);
        problem = QStringLiteral("a document that was never written: %1...").arg(text.left(40));
        return -1;
    }

    QHash<QByteArray, int> m_known;
};

// The seed of the kill delays: FOLIONEST_TEST_SEED when it holds a number, so that a failed run
// can be replayed, a fresh one otherwise.
quint32 killDelaySeed() {
    bool given = false;
    const quint32 seed = qEnvironmentVariable("FOLIONEST_TEST_SEED").toUInt(&given);
    return given ? seed : QRandomGenerator::system()->generate();
}

}  // namespace

class TestKillSafety : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void killedPutsLeaveOldOrNewDocument();
    void killedPasswordChangesLeavePlainOrSealedNode();

private:
    void addNodes(const TempProgramFolder& folder);
    void storeFirstVersions(const TempProgramFolder& folder);
    // Checks the whole collection after a run that wrote node, or failed to.
    void verify(const TempProgramFolder& folder, Node& written, int before, int after,
                const RunEnd& end);

    PrivateRuntimeFolder m_runtime;
    std::vector<Node> m_nodes;
    VersionFinder m_finder;
    int m_hotJournals = 0;
    int m_completed = 0;
    int m_killedBeforeWrite = 0;
    int m_killedAfterCommit = 0;
};

namespace {

ProtectedNode addProtectedNode(const TempProgramFolder& folder) {
    const int megabyte = 1024 * 1024;
    ProtectedNode node;
    CollectionDb collection(folder.dataFile());
    QTextDocument document;
    document.setPlainText(
        QString::fromLatin1(wordText(QStringLiteral("guarded"), 4 * megabyte, 7)));
    node.body = BodyCodec::CompressStream(DocumentStream::Save(document), 0);
    node.id = collection.insertNodeWithBody(0, QStringLiteral("guarded"), node.body);
    for (int n = 0; n < 3; ++n) {
        const QByteArray data = BodyCodec::CompressStream(RandomBytes(3 * megabyte, 20 + n), 0);
        collection.db()
            .prepare("INSERT INTO Access (NodeID, Path, Data) VALUES (?1, ?2, ?3)")
            .bind(1, node.id)
            .bind(2, QStringLiteral("/files/part%1.bin").arg(n))
            .bind(3, data)
            .run();
        node.attachments.emplace_back(collection.db().lastInsertId(), data);
    }
    return node;
}

// Sets the password when the node has none, removes it otherwise.
std::unique_ptr<CliRun> passwdRun(const TempProgramFolder& folder, const ProtectedNode& node) {
    const QStringList arguments{QStringLiteral("passwd"), QString::number(node.id)};
    if (node.sealed)
        return std::make_unique<CliRun>(folder, arguments, "\n", kPassword);
    return std::make_unique<CliRun>(folder, arguments, kPassword.toUtf8() + '\n');
}

// Checks the collection after a passwd on the node that was killed or ended: it is sound, and
// the node is wholly plain or wholly sealed, with the content it had.
void verifyProtectedNode(const TempProgramFolder& folder, ProtectedNode& node, const RunEnd& end) {
    CollectionDb collection(folder.dataFile());
    QCOMPARE(collection.integrityProblems(), QStringList());
    Statement staged = collection.db().prepare("SELECT count(*) FROM Access WHERE NodeID = 0");
    QVERIFY(staged.step());
    QCOMPARE(staged.columnInt64(0), 0);
    const QString stored = collection.readNode(node.id)->password;
    const bool sealed = !stored.isEmpty();
    QVERIFY2(!sealed || NodeKeyWrap::IsKeyForm(stored), qPrintable(stored));
    if (end.completed)
        QCOMPARE(sealed, !node.sealed);
    if (end.hotJournal)
        QCOMPARE(sealed, node.sealed);
    NodeKeys keys;
    NodeContent content(collection, keys, QStringLiteral("Copper Lattice"),
                        NodeContent::Writing::Refused);
    QCOMPARE(content.open(node.id, kPassword), PasswordCheck::Match);
    QCOMPARE(SealedContent::LooksSealed(collection.readBody(node.id).value()), sealed);
    QVERIFY(content.readBody(node.id) == node.body);
    for (const auto& [attachmentId, data] : node.attachments) {
        Statement raw = collection.db().prepare("SELECT Data FROM Access WHERE ID = ?1");
        raw.bind(1, attachmentId);
        QVERIFY(raw.step());
        QCOMPARE(SealedContent::LooksSealed(raw.columnBlob(0)), sealed);
        QVERIFY(content.readAttachment(attachmentId) == data);
    }
    node.sealed = sealed;
}

}  // namespace

void TestKillSafety::initTestCase() {
    QVERIFY(m_runtime.use());
}

void TestKillSafety::addNodes(const TempProgramFolder& folder) {
    const int megabyte = 1024 * 1024;
    const int sizes[] = {2 * megabyte, 5 * megabyte, 8 * megabyte};
    CollectionDb collection(folder.dataFile());
    for (int n = 0; n < 3; ++n) {
        Node node;
        node.id = collection.insertNode(0, QStringLiteral("node %1").arg(n));
        for (int v = 0; v < 2; ++v) {
            const QString label = QStringLiteral("node %1 version %2").arg(node.id).arg(v);
            const QByteArray text = wordText(label, sizes[n] + v * megabyte / 4, 100 * n + v);
            const QString name = QStringLiteral("in/%1-%2.txt").arg(node.id).arg(v);
            folder.writeFile(name, text);
            node.versions.push_back({folder.path(name), QString::fromLatin1(text)});
        }
        m_nodes.push_back(node);
    }
}

void TestKillSafety::storeFirstVersions(const TempProgramFolder& folder) {
    // Whole puts, timed: their durations set the range of the kill delays.
    for (Node& node : m_nodes) {
        CliRun run(folder, putArguments(node, 0));
        run.waitForJournal();
        const RunEnd end = run.killAfter(-1);
        QVERIFY2(end.completed, run.errors().constData());
        node.putMs = end.elapsedMs;
        node.writeMs = end.journalMs < 0 ? 0 : end.elapsedMs - end.journalMs;
        node.stored = 0;
        qInfo("node %d: put %lld ms, of which writing the file %lld ms", node.id, node.putMs,
              node.writeMs);
    }
}

void TestKillSafety::verify(const TempProgramFolder& folder, Node& written, int before, int after,
                            const RunEnd& end) {
    // Opening rolls a hot journal back, as the program's next start would.
    CollectionDb collection(folder.dataFile());
    QCOMPARE(collection.integrityProblems(), QStringList());
    for (Node& node : m_nodes) {
        const auto body = collection.readBody(node.id);
        QVERIFY2(body, qPrintable(QStringLiteral("node %1 lost its body").arg(node.id)));
        QString problem;
        const int found = m_finder.versionOf(node, *body, problem);
        QVERIFY2(found >= 0, qPrintable(QStringLiteral("node %1: %2").arg(node.id).arg(problem)));
        if (&node != &written) {
            QCOMPARE(found, node.stored);
            continue;
        }
        QVERIFY(found == before || found == after);
        if (end.completed)
            QCOMPARE(found, after);
        if (end.hotJournal)
            QCOMPARE(found, before);
        node.stored = found;
    }
}

void TestKillSafety::killedPutsLeaveOldOrNewDocument() {
    TempProgramFolder folder(TempProgramFolder::WithCollection);
    // Stored without compression: the body is as large as the text, so writing it takes long
    // enough for kills to land inside the transaction.
    folder.writeFile(QStringLiteral("config.ini"), "[Option]\nCompressLevel=0\n");
    addNodes(folder);
    storeFirstVersions(folder);
    if (QTest::currentTestFailed())
        return;

    const quint32 seed = killDelaySeed();
    qInfo("kill delays from seed %u (FOLIONEST_TEST_SEED=%u repeats them)", seed, seed);
    QRandomGenerator delays(seed);
    for (int round = 0; round < kRounds; ++round) {
        Node& node = m_nodes[size_t(round) % m_nodes.size()];
        const int before = node.stored;
        const int after = 1 - before;
        // Opening the collection has rolled back what the last kill left.
        QVERIFY(!journalIsHot(folder.dataFile() + QStringLiteral("-journal")));
        CliRun run(folder, putArguments(node, after));
        // Half the kills at any moment of a put, half once it has begun to change the file.
        // Both ranges reach a little beyond the end, so some puts complete or commit.
        int delayMs = int(delays.bounded(node.putMs * 5 / 4 + 1));
        if (round % 2 == 1) {
            run.waitForJournal();
            delayMs = int(delays.bounded(node.writeMs * 3 / 2 + 1));
        }
        const RunEnd end = run.killAfter(delayMs);
        QVERIFY2(end.completed || run.errors().isEmpty(), run.errors().constData());
        verify(folder, node, before, after, end);
        if (QTest::currentTestFailed())
            return;
        m_completed += end.completed;
        m_hotJournals += end.hotJournal;
        m_killedBeforeWrite += !end.completed && !end.hotJournal && node.stored == before;
        m_killedAfterCommit += !end.completed && node.stored == after;
    }
    qInfo(
        "%d rounds: %d completed, %d killed while writing the file (hot journal), %d killed "
        "before, %d after the commit",
        kRounds, m_completed, m_hotJournals, m_killedBeforeWrite, m_killedAfterCommit);
    // Kills that never met a write would prove nothing.
    QVERIFY(m_hotJournals > 0);
}

void TestKillSafety::killedPasswordChangesLeavePlainOrSealedNode() {
    TempProgramFolder folder(TempProgramFolder::WithCollection);
    ProtectedNode node = addProtectedNode(folder);
    // Whole runs, timed, set and remove: their durations set the range of the kill delays.
    for (const int way : {0, 1}) {
        const auto run = passwdRun(folder, node);
        run->waitForJournal();
        const RunEnd end = run->killAfter(-1);
        QVERIFY2(end.completed, run->errors().constData());
        node.runMs[way] = end.elapsedMs;
        node.writeMs[way] = end.journalMs < 0 ? 0 : end.elapsedMs - end.journalMs;
        verifyProtectedNode(folder, node, end);
        if (QTest::currentTestFailed())
            return;
        qInfo("passwd %s: %lld ms, of which writing the file %lld ms",
              way == 0 ? "setting" : "removing", node.runMs[way], node.writeMs[way]);
    }

    const quint32 seed = killDelaySeed();
    qInfo("kill delays from seed %u (FOLIONEST_TEST_SEED=%u repeats them)", seed, seed);
    QRandomGenerator delays(seed);
    int hotJournals = 0;
    int completed = 0;
    for (int round = 0; round < kPasswordRounds; ++round) {
        const int way = node.sealed ? 1 : 0;
        QVERIFY(!journalIsHot(folder.dataFile() + QStringLiteral("-journal")));
        const auto run = passwdRun(folder, node);
        // As for put: half the kills at any moment, half once the file is being changed.
        int delayMs = int(delays.bounded(node.runMs[way] * 5 / 4 + 1));
        if (round % 2 == 1) {
            run->waitForJournal();
            delayMs = int(delays.bounded(node.writeMs[way] * 3 / 2 + 1));
        }
        const RunEnd end = run->killAfter(delayMs);
        QVERIFY2(end.completed || run->errors().isEmpty(), run->errors().constData());
        verifyProtectedNode(folder, node, end);
        if (QTest::currentTestFailed())
            return;
        completed += end.completed;
        hotJournals += end.hotJournal;
    }
    qInfo("%d rounds: %d completed, %d killed while writing the file (hot journal)",
          kPasswordRounds, completed, hotJournals);
    QVERIFY(hotJournals > 0);
}

QTEST_MAIN(TestKillSafety)
#include "tst_killsafety.moc"
