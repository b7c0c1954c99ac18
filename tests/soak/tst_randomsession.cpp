// A long random session in the real main window: tree commands, typing, formatting, tables,
// undo and redo, saving, node changes, passwords and locks, attachments, searches, imports,
// exports and backups, with the collection checked after every step. FOLIONEST_SOAK_STEPS and
// FOLIONEST_SOAK_SEED choose its length and seed (scripts/soak); a failure names both, so the
// session can be run again to the step.
#include <QtTest>

#include "soak/RandomSession.h"
#include "support/MainWindowFixture.h"

namespace {

int environmentNumber(const char* name, int fallback) {
    bool ok = false;
    const int value = qEnvironmentVariableIntValue(name, &ok);
    return ok && value > 0 ? value : fallback;
}

}  // namespace

class TestRandomSession : public QObject {
    Q_OBJECT
private slots:
    void collectionStaysSoundThroughoutTheSession();
};

void TestRandomSession::collectionStaysSoundThroughoutTheSession() {
    const int steps = environmentNumber("FOLIONEST_SOAK_STEPS", 500);
    const auto seed = quint32(environmentNumber("FOLIONEST_SOAK_SEED", 1));
    MainWindowFixture f({"1:0:Projects", "2:1:Kitchen", "3:0:Recipes", "4:3:Bread"});
    f.putText(2, QStringLiteral("Quotes from the builders"));
    QVERIFY(f.start());
    RandomSession session(f, seed);
    QElapsedTimer sessionTime;
    sessionTime.start();
    // FOLIONEST_SOAK_TRACE=1 lists every step, to follow a failure to its start.
    const bool trace = qEnvironmentVariableIntValue("FOLIONEST_SOAK_TRACE") != 0;
    for (int step = 1; step <= steps; ++step) {
        QElapsedTimer timer;
        timer.start();
        const QString action = session.step();
        const QString problem = session.problem();
        if (trace)
            qInfo("%d: %s (%lld ms)", step, qPrintable(action), timer.elapsed());
        QVERIFY2(problem.isEmpty(), qPrintable(QStringLiteral("seed %1, step %2 (%3): %4")
                                                   .arg(seed)
                                                   .arg(step)
                                                   .arg(action, problem)));
        f.prompter.answers.clear();
        f.prompter.choices.clear();
        f.prompter.inputs.clear();
        f.prompter.files.clear();
        f.prompter.saveFilters.clear();
        f.prompter.dialogs.clear();
        // Closed editors and dialogs go now, as the event loop would remove them.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (step % 1000 == 0)
            qInfo("seed %u: step %d, %d nodes, %lld s", seed, step, f.rowCount(),
                  sessionTime.elapsed() / 1000);
    }
    qInfo("seed %u: %d steps, %d nodes at the end", seed, steps, f.rowCount());
}

QTEST_MAIN(TestRandomSession)
#include "tst_randomsession.moc"
