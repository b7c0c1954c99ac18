#include <unistd.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QMap>
#include <QPointer>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <functional>
#include <memory>
#include <vector>

#include "documents/DocumentStream.h"
#include "store/CollectionDb.h"
#include "store/CollectionLock.h"
#include "store/SqliteDb.h"
#include "support/PrivateRuntimeFolder.h"
#include "support/RandomBytes.h"
#include "support/TempProgramFolder.h"

// Writers, backups, compactions and the program itself, run at the same time on one collection
// and killed at random moments. After every round the collection, every archive and every write
// that was reported done are checked.
namespace {

const QString kCli = QStringLiteral(FOLIONEST_PROGRAM_DIR "/folionest-cli");
const QString kProgram = QStringLiteral(FOLIONEST_PROGRAM_DIR "/folionest");
// How long the writer and the maintenance start new commands in a round.
constexpr int kRoundMs = 1500;
// A command that has run this long hangs: the longest legitimate wait is the lock's five
// seconds plus the engine's busy waits.
constexpr int kHangMs = 30000;
// The ordinary test run; FOLIONEST_LOAD_ROUNDS asks for more.
constexpr int kDefaultRounds = 6;
constexpr quint32 kDefaultSeed = 1;
// Writers started together on a lock the killed program left, and how often that is tried.
constexpr int kTakeOverWriters = 8;
constexpr int kTakeOverRounds = 4;

int numberFromEnvironment(const char* name, int fallback) {
    bool given = false;
    const int number = qEnvironmentVariable(name).toInt(&given);
    return given && number > 0 ? number : fallback;
}

enum class End { Done, Failed, Killed };

End endOf(const QProcess& process) {
    if (process.exitStatus() != QProcess::NormalExit)
        return End::Killed;
    return process.exitCode() == 0 ? End::Done : End::Failed;
}

// Runs folionest-cli commands one after another, each started when the last has ended, until
// stopped or killed.
class CommandLane : public QObject {
public:
    // The arguments of the next command.
    using Next = std::function<QStringList()>;
    // How a command ended and what it printed on standard output and standard error.
    using Ended = std::function<void(End end, const QByteArray& output, const QByteArray& errors)>;

    CommandLane(QProcessEnvironment environment, Next next, Ended ended)
        : m_environment(std::move(environment)),
          m_next(std::move(next)),
          m_ended(std::move(ended)) {}

    void start() {
        m_stopped = false;
        launch();
    }
    // No further command; the running one runs to its end.
    void stop() { m_stopped = true; }
    // SIGKILL to the running command, and no further one. True when one was running.
    bool kill() {
        m_stopped = true;
        if (!m_process || m_process->state() == QProcess::NotRunning)
            return false;
        m_process->kill();
        return true;
    }
    bool idle() const { return !m_process; }
    qint64 runningForMs() const { return m_process ? m_clock.elapsed() : 0; }
    QStringList current() const { return m_process ? m_process->arguments() : QStringList(); }

private:
    void launch() {
        m_process = std::make_unique<QProcess>();
        m_process->setProcessEnvironment(m_environment);
        connect(m_process.get(), &QProcess::finished, this, &CommandLane::finished);
        m_process->start(kCli, m_next());
        m_clock.start();
    }

    void finished() {
        const End end = endOf(*m_process);
        const QByteArray output = m_process->readAllStandardOutput();
        const QByteArray errors = m_process->readAllStandardError();
        m_process.release()->deleteLater();
        m_ended(end, output, errors);
        if (!m_stopped)
            launch();
    }

    QProcessEnvironment m_environment;
    Next m_next;
    Ended m_ended;
    std::unique_ptr<QProcess> m_process;
    QElapsedTimer m_clock;
    bool m_stopped = true;
};

// A backup the maintenance asked for, and what its archive must hold at least.
struct BackupRun {
    QString folder;
    bool shared = false;
    QList<NodeId> nodesBefore;  // nodes known to exist when it started
    End end = End::Failed;
};

// What a write left that can be seen later: a caption, a document text, an attachment name.
struct Pending {
    NodeId node = 0;
    QString mark;
};

struct Figures {
    int rounds = 0;
    int writes = 0, writesDone = 0, writesFailed = 0;
    int writerKills = 0, backupKills = 0, compactKills = 0;
    int programKills = 0, programKillsHoldingLock = 0;
    int backupsDone = 0, compactionsDone = 0, archivesChecked = 0;
};

}  // namespace

class TestFaultsUnderLoad : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void roundsOfKills_data();
    void roundsOfKills();
    void killedProgramsLockGoesToOneWriterAtATime();

private:
    QString where() const;
    QProcessEnvironment childEnvironment() const;
    // Runs folionest-cli to its end (failing the test when it hangs); its exit status.
    int runCli(const QStringList& arguments, QByteArray* output = nullptr);
    int runTool(const QString& program, const QStringList& arguments);
    void placeProgram();
    void setUpCollection();
    QStringList nextWrite();
    void writeEnded(End end, const QByteArray& output);
    QStringList nextMaintenance();
    void maintenanceEnded(End end);
    void noteRefusal(End end, const QByteArray& errors);
    void runRound();
    void startProgram(QProcess& program);
    void killProgram(QProcess& program);
    void verifyCollection();
    void verifyArchive(const QString& archive, const QList<NodeId>& nodesBefore);
    void verifyRound();

    PrivateRuntimeFolder m_runtime;
    std::unique_ptr<TempProgramFolder> m_folder;
    std::unique_ptr<QTemporaryDir> m_scratch;  // inputs, backups, the commands' temporary files
    QRandomGenerator m_random;
    quint32 m_seed = kDefaultSeed;
    int m_rounds = kDefaultRounds;
    QString m_order;
    int m_round = 0;
    int m_serial = 0;
    Figures m_figures;
    QMap<QString, int> m_refusals;  // why commands failed, and how often

    // What must be there: nodes and their captions, attachments and their names, per node the
    // texts its document may hold (more than one after a put that was killed).
    QHash<NodeId, QString> m_nodes;
    QList<NodeId> m_nodeIds;
    QHash<qint64, Pending> m_attachments;
    QHash<NodeId, QSet<QString>> m_texts;
    // What must not be there: the marks of writes reported failed.
    QSet<QString> m_refusedCaptions, m_refusedAttachments;
    // Killed writes, which may or may not have been committed.
    std::vector<Pending> m_killedNews, m_killedAttaches;

    // The write or backup a lane runs.
    enum class Kind { New, Put, Attach, Backup, Compact };
    Kind m_writing = Kind::New;
    Pending m_write;
    Kind m_maintaining = Kind::Backup;
    BackupRun m_backup;
    std::vector<BackupRun> m_roundBackups;
    QList<NodeId> m_sharedArchiveNodes;  // what the shared archive holds at least
};

void TestFaultsUnderLoad::initTestCase() {
    QVERIFY(m_runtime.use());
    QVERIFY2(QFileInfo(kCli).isExecutable() && QFileInfo(kProgram).isExecutable(),
             "the program folder is not built");
    QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("unzip")).isEmpty(),
             "unzip is needed to test the archives");
}

QString TestFaultsUnderLoad::where() const {
    return QStringLiteral(
               "%1, round %2 of %3 (FOLIONEST_LOAD_SEED=%4 FOLIONEST_LOAD_ROUNDS=%3 "
               "repeat the plan; the timing of processes varies): ")
        .arg(m_order)
        .arg(m_round + 1)
        .arg(m_rounds)
        .arg(m_seed);
}

QProcessEnvironment TestFaultsUnderLoad::childEnvironment() const {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // What killed backups leave in the temporary folder stays in the test's own.
    environment.insert(QStringLiteral("TMPDIR"), m_scratch->filePath(QStringLiteral("tmp")));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    return environment;
}

int TestFaultsUnderLoad::runTool(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.setProcessEnvironment(childEnvironment());
    process.start(program, arguments);
    if (!process.waitForFinished(kHangMs)) {
        process.kill();
        process.waitForFinished(-1);
        qWarning("%s%s %s hangs", qPrintable(where()), qPrintable(program),
                 qPrintable(arguments.join(QLatin1Char(' '))));
        return -1;
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        qWarning("%s%s %s: %s", qPrintable(where()), qPrintable(program),
                 qPrintable(arguments.join(QLatin1Char(' '))),
                 process.readAllStandardError().constData());
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

int TestFaultsUnderLoad::runCli(const QStringList& arguments, QByteArray* output) {
    QProcess process;
    process.setProcessEnvironment(childEnvironment());
    process.start(kCli, arguments);
    if (!process.waitForFinished(kHangMs)) {
        process.kill();
        process.waitForFinished(-1);
        qWarning("%sfolionest-cli %s hangs", qPrintable(where()),
                 qPrintable(arguments.join(QLatin1Char(' '))));
        return -1;
    }
    if (output)
        *output = process.readAllStandardOutput();
    if (process.exitCode() != 0)
        qWarning("%sfolionest-cli %s: %s", qPrintable(where()),
                 qPrintable(arguments.join(QLatin1Char(' '))),
                 process.readAllStandardError().constData());
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

// A fresh collection with the program beside it.
void TestFaultsUnderLoad::placeProgram() {
    m_folder = std::make_unique<TempProgramFolder>();
    m_scratch = std::make_unique<QTemporaryDir>();
    QDir(m_scratch->path()).mkpath(QStringLiteral("tmp"));
    QDir(m_scratch->path()).mkpath(QStringLiteral("in"));
    // The program in the same folder: it works on the collection beside its executable.
    const QString program = m_folder->path(QStringLiteral("folionest"));
    if (::link(QFile::encodeName(kProgram).constData(), QFile::encodeName(program).constData()) !=
        0)
        QVERIFY(QFile::copy(kProgram, program));
    // No tip, no backup of its own into the user's folders.
    m_folder->writeFile(QStringLiteral("config.ini"),
                        "[Option]\nshowtip=0\nAutoBack=0\nBackDir=" +
                            QFile::encodeName(m_scratch->filePath(QStringLiteral("autoback"))) +
                            "\n");
}

void TestFaultsUnderLoad::setUpCollection() {
    placeProgram();
    if (QTest::currentTestFailed())
        return;
    m_nodes.clear();
    m_nodeIds.clear();
    m_attachments.clear();
    m_texts.clear();
    m_refusedCaptions.clear();
    m_refusedAttachments.clear();
    m_sharedArchiveNodes.clear();
    {
        CollectionDb collection(m_folder->dataFile());
        for (int n = 0; n < 12; ++n) {
            const QString caption = QStringLiteral("start %1").arg(n);
            const NodeId id = collection.insertNode(n < 4 ? 0 : m_nodeIds[n % 4], caption);
            m_nodes.insert(id, caption);
            m_nodeIds << id;
        }
    }
    // Attachments that do not compress: a backup then takes long enough to be killed in it.
    for (int n = 0; n < 3; ++n) {
        const QString name = QStringLiteral("bulk-%1.bin").arg(n);
        const QString file = m_scratch->filePath(QStringLiteral("in/") + name);
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(RandomBytes(1536 * 1024, 77 + n));
        out.close();
        QByteArray printed;
        QCOMPARE(runCli({QStringLiteral("--folder"), m_folder->paths().programFolder(),
                         QStringLiteral("attach"), QString::number(m_nodeIds[n]), file},
                        &printed),
                 0);
        m_attachments.insert(printed.trimmed().toLongLong(), {m_nodeIds[n], name});
    }
}

QStringList TestFaultsUnderLoad::nextWrite() {
    const QString folder = m_folder->paths().programFolder();
    const int serial = ++m_serial;
    const NodeId node = m_nodeIds[int(m_random.bounded(qsizetype(m_nodeIds.size())))];
    const int pick = int(m_random.bounded(20));
    ++m_figures.writes;
    if (pick < 8) {
        m_writing = Kind::New;
        m_write = {node, QStringLiteral("node %1").arg(serial)};
        return {QStringLiteral("--folder"), folder, QStringLiteral("new"), QString::number(node),
                m_write.mark};
    }
    const bool put = pick < 15;
    m_writing = put ? Kind::Put : Kind::Attach;
    const bool rtf = m_random.bounded(2) == 0;
    const QString name = put ? QStringLiteral("text-%1.%2").arg(serial).arg(rtf ? "rtf" : "txt")
                             : QStringLiteral("file-%1.bin").arg(serial);
    const QString file = m_scratch->filePath(QStringLiteral("in/") + name);
    QFile out(file);
    if (out.open(QIODevice::WriteOnly)) {
        if (!put)
            out.write(RandomBytes(1024 + int(m_random.bounded(16 * 1024)), quint32(serial)));
        else if (rtf)
            out.write(
                QStringLiteral("{\\rtf1\\ansi text %1 in {\\b RTF}\\par}").arg(serial).toUtf8());
        else
            out.write(QStringLiteral("text %1 in plain text").arg(serial).toUtf8());
    }
    m_write = {node, put ? (rtf ? QStringLiteral("text %1 in RTF").arg(serial)
                                : QStringLiteral("text %1 in plain text").arg(serial))
                         : name};
    return {QStringLiteral("--folder"), folder, QString::fromLatin1(put ? "put" : "attach"),
            QString::number(node), file};
}

void TestFaultsUnderLoad::writeEnded(End end, const QByteArray& output) {
    m_figures.writesDone += end == End::Done;
    m_figures.writesFailed += end == End::Failed;
    m_figures.writerKills += end == End::Killed;
    switch (m_writing) {
        case Kind::New:
            if (end == End::Done) {
                const NodeId id = output.trimmed().toLongLong();
                m_nodes.insert(id, m_write.mark);
                m_nodeIds << id;
            } else if (end == End::Failed) {
                m_refusedCaptions.insert(m_write.mark);
            } else {
                m_killedNews.push_back(m_write);
            }
            break;
        case Kind::Put: {
            QSet<QString>& texts = m_texts[m_write.node];
            if (texts.isEmpty())
                texts.insert(QString());  // never written
            if (end == End::Done)
                texts = {m_write.mark};
            else if (end == End::Killed)
                texts.insert(m_write.mark);
            break;
        }
        case Kind::Attach:
            if (end == End::Done)
                m_attachments.insert(output.trimmed().toLongLong(), m_write);
            else if (end == End::Failed)
                m_refusedAttachments.insert(m_write.mark);
            else
                m_killedAttaches.push_back(m_write);
            break;
        default:
            break;
    }
}

QStringList TestFaultsUnderLoad::nextMaintenance() {
    const QString folder = m_folder->paths().programFolder();
    if (m_random.bounded(3) == 0) {
        m_maintaining = Kind::Compact;
        return {QStringLiteral("--folder"), folder, QStringLiteral("compact")};
    }
    m_maintaining = Kind::Backup;
    m_backup = BackupRun();
    // Half into one folder whose archive each backup replaces, half into folders of their own.
    m_backup.shared = m_random.bounded(2) == 0;
    m_backup.folder = m_scratch->filePath(
        m_backup.shared ? QStringLiteral("backups/shared")
                        : QStringLiteral("backups/%1-%2").arg(m_order).arg(++m_serial));
    m_backup.nodesBefore = m_nodeIds;
    return {QStringLiteral("--folder"), folder, QStringLiteral("backup"), m_backup.folder};
}

void TestFaultsUnderLoad::noteRefusal(End end, const QByteArray& errors) {
    if (end != End::Failed)
        return;
    // The last line says why; without paths and numbers, alike reasons are counted together.
    static const QRegularExpression specifics(QStringLiteral("/\\S*|\\d+"));
    const QList<QByteArray> lines = errors.trimmed().split('\n');
    ++m_refusals[QString::fromUtf8(lines.last()).replace(specifics, QStringLiteral("_"))];
}

void TestFaultsUnderLoad::maintenanceEnded(End end) {
    if (m_maintaining == Kind::Compact) {
        m_figures.compactionsDone += end == End::Done;
        m_figures.compactKills += end == End::Killed;
        return;
    }
    m_figures.backupsDone += end == End::Done;
    m_figures.backupKills += end == End::Killed;
    m_backup.end = end;
    if (m_backup.shared && end == End::Done)
        m_sharedArchiveNodes = m_backup.nodesBefore;
    if (!m_backup.shared)
        m_roundBackups.push_back(m_backup);
}

void TestFaultsUnderLoad::startProgram(QProcess& program) {
    program.setProcessEnvironment(childEnvironment());
    program.start(m_folder->path(QStringLiteral("folionest")), {});
}

void TestFaultsUnderLoad::killProgram(QProcess& program) {
    if (program.state() == QProcess::NotRunning)
        return;
    const std::optional<CollectionLock::Holder> holder =
        QFileInfo::exists(CollectionLock::PathFor(m_folder->dataFile()))
            ? CollectionLock(m_folder->dataFile()).holder()
            : std::nullopt;
    program.kill();
    ++m_figures.programKills;
    m_figures.programKillsHoldingLock += holder && holder->pid == program.processId();
}

void TestFaultsUnderLoad::runRound() {
    m_roundBackups.clear();
    m_killedNews.clear();
    m_killedAttaches.clear();
    CommandLane writer(
        childEnvironment(), [this] { return nextWrite(); },
        [this](End end, const QByteArray& output, const QByteArray& errors) {
            noteRefusal(end, errors);
            writeEnded(end, output);
        });
    CommandLane maintenance(
        childEnvironment(), [this] { return nextMaintenance(); },
        [this](End end, const QByteArray&, const QByteArray& errors) {
            noteRefusal(end, errors);
            maintenanceEnded(end);
        });
    QProcess program;
    // The timers of this round; gone with it.
    QObject round;

    // The round lasts until its last planned moment has passed and every process has ended.
    int lastMomentMs = kRoundMs * 6 / 5;
    const bool writerFirst = m_order == QLatin1String("writer first");
    CommandLane& first = writerFirst ? writer : maintenance;
    CommandLane& second = writerFirst ? maintenance : writer;
    first.start();
    QTimer::singleShot(int(m_random.bounded(150)), &round, [&second] { second.start(); });
    QTimer::singleShot(kRoundMs, &round, [&] {
        writer.stop();
        maintenance.stop();
    });
    // Some kills land after the lanes stopped: then nothing is killed.
    QTimer::singleShot(int(m_random.bounded(kRoundMs * 6 / 5)), &round,
                       [&writer] { writer.kill(); });
    QTimer::singleShot(int(m_random.bounded(kRoundMs * 6 / 5)), &round,
                       [&maintenance] { maintenance.kill(); });
    // Every other round on average, the program starts, waits for the lock or holds it, and is
    // killed.
    if (m_random.bounded(2) == 0) {
        const int startMs = int(m_random.bounded(kRoundMs / 2));
        // Half the kills early, while it starts and may still wait for the lock.
        const int killMs = startMs + int(m_random.bounded(m_random.bounded(2) == 0 ? 300 : 2200));
        QTimer::singleShot(startMs, &round, [this, &program] { startProgram(program); });
        QTimer::singleShot(killMs, &round, [this, &program] { killProgram(program); });
        lastMomentMs = std::max(lastMomentMs, killMs);
    }
    QElapsedTimer clock;
    clock.start();
    const auto busy = [&] {
        return !writer.idle() || !maintenance.idle() || program.state() != QProcess::NotRunning ||
               clock.elapsed() <= lastMomentMs;
    };
    while (busy()) {
        QTest::qWait(5);
        for (const CommandLane* lane : {&writer, &maintenance})
            if (lane->runningForMs() > kHangMs) {
                const QString command = lane->current().join(QLatin1Char(' '));
                writer.kill();
                maintenance.kill();
                program.kill();
                QFAIL(qPrintable(where() + QStringLiteral("folionest-cli %1 hangs").arg(command)));
            }
        if (clock.elapsed() > 4 * kHangMs) {
            program.kill();
            QFAIL(qPrintable(where() + QStringLiteral("the round does not end")));
        }
    }
}

void TestFaultsUnderLoad::verifyCollection() {
    CollectionDb collection(m_folder->dataFile());
    QHash<NodeId, QString> captions;
    QSet<QString> captionSet;
    for (const PlacementRow& row : collection.placementRows()) {
        captions.insert(row.id, row.caption);
        captionSet.insert(row.caption);
    }
    for (auto it = m_nodes.cbegin(); it != m_nodes.cend(); ++it)
        QVERIFY2(captions.value(it.key()) == it.value(),
                 qPrintable(where() + QStringLiteral("node %1 \"%2\", reported made, is lost")
                                          .arg(it.key())
                                          .arg(it.value())));
    for (const QString& refused : std::as_const(m_refusedCaptions))
        QVERIFY2(
            !captionSet.contains(refused),
            qPrintable(where() + QStringLiteral("\"%1\", reported failed, was made").arg(refused)));
    // A killed "new" may have committed before it was killed: from now on the node must stay.
    for (const Pending& killed : m_killedNews)
        for (auto it = captions.cbegin(); it != captions.cend(); ++it)
            if (it.value() == killed.mark) {
                QCOMPARE(collection.readNode(it.key())->pid, killed.node);
                m_nodes.insert(it.key(), it.value());
                m_nodeIds << it.key();
            }

    QHash<qint64, Pending> attachments;
    QSet<QString> attachedNames;
    Statement rows = collection.db().prepare("SELECT ID, NodeID, Path FROM Access");
    while (rows.step()) {
        const QString name = QFileInfo(rows.columnText(2)).fileName();
        attachments.insert(rows.columnInt64(0), {rows.columnInt64(1), name});
        attachedNames.insert(name);
    }
    for (auto it = m_attachments.cbegin(); it != m_attachments.cend(); ++it) {
        const Pending found = attachments.value(it.key());
        QVERIFY2(found.node == it.value().node && found.mark == it.value().mark,
                 qPrintable(where() + QStringLiteral("attachment %1 (%2), reported stored, is lost")
                                          .arg(it.key())
                                          .arg(it.value().mark)));
    }
    for (const QString& refused : std::as_const(m_refusedAttachments))
        QVERIFY2(
            !attachedNames.contains(refused),
            qPrintable(where() +
                       QStringLiteral("%1, reported not attached, was attached").arg(refused)));
    for (const Pending& killed : m_killedAttaches)
        for (auto it = attachments.cbegin(); it != attachments.cend(); ++it)
            if (it.value().mark == killed.mark) {
                QCOMPARE(it.value().node, killed.node);
                m_attachments.insert(it.key(), it.value());
            }

    for (auto it = m_texts.begin(); it != m_texts.end(); ++it) {
        const std::optional<QByteArray> body = collection.readBody(it.key());
        const QString text =
            body && !body->isEmpty() ? DocumentStream::PlainTextOfBody(*body).trimmed() : QString();
        QVERIFY2(
            it.value().contains(text),
            qPrintable(where() +
                       QStringLiteral("node %1 holds \"%2\"; expected one of: %3")
                           .arg(it.key())
                           .arg(text.left(60),
                                QStringList(it.value().values()).join(QStringLiteral(" | ")))));
        // What a killed put left is what the node holds from now on.
        it.value() = {text};
    }
}

void TestFaultsUnderLoad::verifyArchive(const QString& archive, const QList<NodeId>& nodesBefore) {
    ++m_figures.archivesChecked;
    QVERIFY2(runTool(QStringLiteral("unzip"), {QStringLiteral("-tq"), archive}) == 0,
             qPrintable(where() + archive + QStringLiteral(" fails unzip -t")));
    QTemporaryDir unpacked;
    QVERIFY(unpacked.isValid());
    QVERIFY2(runTool(QStringLiteral("unzip"), {QStringLiteral("-q"), archive, QStringLiteral("-d"),
                                               unpacked.filePath(QStringLiteral("data"))}) == 0,
             qPrintable(where() + archive + QStringLiteral(" cannot be unpacked")));
    QVERIFY2(runCli({QStringLiteral("--folder"), unpacked.path(), QStringLiteral("check")}) == 0,
             qPrintable(where() + archive + QStringLiteral(" holds a damaged collection")));
    CollectionDb collection(unpacked.filePath(QStringLiteral("data/data.fnd")));
    const int count = collection.nodeCount();
    QVERIFY2(count >= nodesBefore.size(),
             qPrintable(where() + QStringLiteral("%1 holds %2 nodes; %3 existed before the backup")
                                      .arg(archive)
                                      .arg(count)
                                      .arg(nodesBefore.size())));
    for (const NodeId id : nodesBefore)
        QVERIFY2(collection.readNode(id),
                 qPrintable(where() + QStringLiteral("%1 lacks node %2, which existed before the "
                                                     "backup started")
                                          .arg(archive)
                                          .arg(id)));
}

void TestFaultsUnderLoad::verifyRound() {
    const QString folder = m_folder->paths().programFolder();
    QVERIFY2(runCli({QStringLiteral("--folder"), folder, QStringLiteral("check")}) == 0,
             qPrintable(where() + QStringLiteral("the collection is damaged")));
    // Whatever was killed, a write goes through again: no lock is left behind.
    QByteArray printed;
    const QString probe = QStringLiteral("probe %1").arg(++m_serial);
    QVERIFY2(runCli({QStringLiteral("--folder"), folder, QStringLiteral("new"), QStringLiteral("0"),
                     probe},
                    &printed) == 0,
             qPrintable(where() + QStringLiteral("no write is possible after the round")));
    m_nodes.insert(printed.trimmed().toLongLong(), probe);
    m_nodeIds << printed.trimmed().toLongLong();
    verifyCollection();
    if (QTest::currentTestFailed())
        return;
    for (const BackupRun& backup : m_roundBackups) {
        const QString archive = QDir(backup.folder).filePath(QStringLiteral("FLN_BkFile.zip"));
        // A killed backup may have left no archive, never a broken one.
        if (backup.end != End::Done && !QFileInfo::exists(archive))
            continue;
        verifyArchive(archive, backup.nodesBefore);
        if (QTest::currentTestFailed())
            return;
        QDir(backup.folder).removeRecursively();
    }
    const QString shared = m_scratch->filePath(QStringLiteral("backups/shared/FLN_BkFile.zip"));
    if (QFileInfo::exists(shared))
        verifyArchive(shared, m_sharedArchiveNodes);
}

void TestFaultsUnderLoad::roundsOfKills_data() {
    QTest::addColumn<bool>("writerFirst");
    QTest::newRow("backup first") << false;
    QTest::newRow("writer first") << true;
}

void TestFaultsUnderLoad::roundsOfKills() {
    QFETCH(bool, writerFirst);
    m_order = QString::fromLatin1(QTest::currentDataTag());
    m_rounds = numberFromEnvironment("FOLIONEST_LOAD_ROUNDS", kDefaultRounds);
    m_seed = quint32(numberFromEnvironment("FOLIONEST_LOAD_SEED", int(kDefaultSeed)));
    m_random.seed(m_seed * 2 + (writerFirst ? 1 : 0));
    m_figures = Figures();
    m_refusals.clear();
    setUpCollection();
    if (QTest::currentTestFailed())
        return;
    QElapsedTimer clock;
    clock.start();
    for (m_round = 0; m_round < m_rounds; ++m_round) {
        runRound();
        if (QTest::currentTestFailed())
            return;
        verifyRound();
        if (QTest::currentTestFailed())
            return;
        ++m_figures.rounds;
    }
    const Figures& f = m_figures;
    qInfo(
        "%s, seed %u: %d rounds in %lld ms; %d writes (%d done, %d refused, %d killed); %d "
        "backups done, %d killed; %d compactions done, %d killed; the program killed %d times "
        "(%d holding the collection); %d archives checked",
        qPrintable(m_order), m_seed, f.rounds, clock.elapsed(), f.writes, f.writesDone,
        f.writesFailed, f.writerKills, f.backupsDone, f.backupKills, f.compactionsDone,
        f.compactKills, f.programKills, f.programKillsHoldingLock, f.archivesChecked);
    for (auto it = m_refusals.cbegin(); it != m_refusals.cend(); ++it)
        qInfo("%d times: %s", it.value(), qPrintable(it.key()));
    // Rounds in which no kill met a running process would prove nothing.
    QVERIFY(f.writerKills > 0);
    QVERIFY(f.backupKills + f.compactKills > 0);
}

// Folionest killed (SIGKILL) while it holds the collection leaves its lock file behind. Writers
// started together then all get through: one takes the dead program's lock over, the others
// wait for it as for any writer; none refuses for a program that no longer runs.
void TestFaultsUnderLoad::killedProgramsLockGoesToOneWriterAtATime() {
    m_order = QStringLiteral("killed program's lock");
    m_rounds = kTakeOverRounds;
    for (m_round = 0; m_round < m_rounds; ++m_round) {
        placeProgram();
        if (QTest::currentTestFailed())
            return;
        QProcess program;
        startProgram(program);
        QVERIFY2(program.waitForStarted(), qPrintable(where() + program.errorString()));
        const auto heldByProgram = [&] {
            const QString lockFile = CollectionLock::PathFor(m_folder->dataFile());
            const auto holder = QFileInfo::exists(lockFile)
                                    ? CollectionLock(m_folder->dataFile()).holder()
                                    : std::nullopt;
            return holder && holder->pid == program.processId();
        };
        QTRY_VERIFY_WITH_TIMEOUT(heldByProgram(), kHangMs);
        const qint64 killed = program.processId();
        program.kill();
        QVERIFY(program.waitForFinished());
        const auto left = CollectionLock(m_folder->dataFile()).holder();
        QVERIFY2(left && left->pid == killed && !left->running(),
                 qPrintable(where() + QStringLiteral("the killed program left no lock")));

        std::vector<std::unique_ptr<QProcess>> writers;
        for (int n = 0; n < kTakeOverWriters; ++n) {
            writers.push_back(std::make_unique<QProcess>());
            writers.back()->setProcessEnvironment(childEnvironment());
            writers.back()->start(kCli, {QStringLiteral("--folder"),
                                         m_folder->paths().programFolder(), QStringLiteral("new"),
                                         QStringLiteral("0"), QStringLiteral("writer %1").arg(n)});
        }
        // All end before any is judged: none is left running when the test stops.
        QStringList refusals;
        for (const auto& writer : writers) {
            if (!writer->waitForFinished(kHangMs)) {
                writer->kill();
                writer->waitForFinished(-1);
                refusals << QStringLiteral("a writer hangs");
            } else if (writer->exitStatus() != QProcess::NormalExit || writer->exitCode() != 0) {
                refusals << QString::fromUtf8(writer->readAllStandardError()).trimmed();
            }
        }
        QVERIFY2(refusals.isEmpty(), qPrintable(where() + refusals.join(QLatin1Char('\n'))));
        QCOMPARE(CollectionDb(m_folder->dataFile()).nodeCount(), kTakeOverWriters);
        QVERIFY(!QFileInfo::exists(CollectionLock::PathFor(m_folder->dataFile())));
    }
}

QTEST_MAIN(TestFaultsUnderLoad)
#include "tst_faultsunderload.moc"
