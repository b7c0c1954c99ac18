// A long random session in the real main window: tree commands, typing, formatting, undo and
// redo, saving, node changes, attachments and searches, with the collection checked after
// every step. FOLIONEST_SOAK_STEPS and FOLIONEST_SOAK_SEED choose its length and seed
// (scripts/soak); a failure names both, so the session can be run again to the step.
#include <QLabel>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QtTest>

#include "actions/ActionRegistry.h"
#include "app/MainWindow.h"
#include "attachments/ui/AttachmentCommands.h"
#include "config/Translation.h"
#include "documents/BodyCodec.h"
#include "documents/DocumentStream.h"
#include "documents/ui/DocumentManager.h"
#include "store/CollectionModel.h"
#include "store/SqliteDb.h"
#include "store/TreeNode.h"
#include "support/MainWindowFixture.h"
#include "tree/TreeCommands.h"

namespace {

const QStringList kWords{"harbour", "ledger", "Überblick", "café", "notes", "2026", "plan"};

int environmentNumber(const char* name, int fallback) {
    bool ok = false;
    const int value = qEnvironmentVariableIntValue(name, &ok);
    return ok && value > 0 ? value : fallback;
}

class Session {
public:
    Session(MainWindowFixture& f, quint32 seed) : m_f(f), m_random(seed) {}

    // One user action, chosen at random; returns what it was, for the failure message.
    QString step() {
        switch (m_random.bounded(11)) {
            case 0:
            case 1:
                return newNode();
            case 2:
                return deleteNode();
            case 3:
            case 4:
                return openNode();
            case 5:
            case 6:
                return type();
            case 7:
                return format();
            case 8:
                return undoOrRedo();
            case 9:
                return save();
            default:
                return attach();
        }
    }

    // What must hold after every step; empty when it does.
    QString problem() {
        if (QString shapeProblem = treeAgainstRows(); !shapeProblem.isEmpty())
            return shapeProblem;
        if (QString bodyProblem = bodiesDecode(); !bodyProblem.isEmpty())
            return bodyProblem;
        auto* pane = m_f.window().findChild<QLabel*>(QStringLiteral("spn3"));
        const QString count = QString::number(m_f.rowCount());
        if (!pane || !pane->text().endsWith(count))
            return QStringLiteral("the node count pane shows \"%1\" for %2 rows")
                .arg(pane ? pane->text() : QString(), count);
        return {};
    }

private:
    NodeId randomNode() {
        SqliteDb db(m_f.folder.dataFile(), SqliteDb::Mode::ReadOnly);
        Statement st = db.prepare("SELECT ID FROM Node ORDER BY random() LIMIT 1");
        return st.step() ? st.columnInt64(0) : 0;
    }
    bool answer() { return m_random.bounded(2) == 0; }
    QString word() { return kWords[m_random.bounded(int(kWords.size()))]; }

    QString newNode() {
        const QString caption = word() + QString::number(m_random.bounded(100));
        m_f.prompter.answers.enqueue(answer());  // store changes first, or not
        m_f.answerNewNode(caption, answer());
        m_f.window().treeCommands()->newNode();
        return QStringLiteral("new node ") + caption;
    }
    QString deleteNode() {
        const NodeId id = randomNode();
        if (id == 0)
            return QStringLiteral("delete: no node");
        m_f.prompter.answers.enqueue(answer());
        m_f.click(id);
        m_f.prompter.answers.enqueue(true);
        m_f.window().treeCommands()->deleteNode();
        return QStringLiteral("delete node %1").arg(id);
    }
    QString openNode() {
        const NodeId id = randomNode();
        m_f.prompter.answers.enqueue(answer());
        if (id != 0)
            m_f.click(id);
        return QStringLiteral("open node %1").arg(id);
    }
    QString type() {
        QTextEdit* editor = m_f.editor();
        if (editor->isReadOnly())
            return QStringLiteral("type: read-only");
        QTextCursor cursor = editor->textCursor();
        cursor.movePosition(m_random.bounded(2) ? QTextCursor::End : QTextCursor::Start);
        editor->setTextCursor(cursor);
        const QString text =
            word() + (m_random.bounded(4) == 0 ? QStringLiteral("\n") : QStringLiteral(" "));
        editor->insertPlainText(text);
        return QStringLiteral("type ") + text;
    }
    QString format() {
        QTextEdit* editor = m_f.editor();
        editor->selectAll();
        const Action choices[] = {Action::Bold, Action::Italic, Action::Underline};
        const Action chosen = choices[m_random.bounded(3)];
        if (QAction* action = m_f.window().actions().get(chosen); action && action->isEnabled())
            action->trigger();
        return QStringLiteral("format %1").arg(int(chosen));
    }
    QString undoOrRedo() {
        if (answer()) {
            m_f.editor()->undo();
            return QStringLiteral("undo");
        }
        m_f.editor()->redo();
        return QStringLiteral("redo");
    }
    QString save() {
        m_f.window().documentManager()->save();
        return QStringLiteral("save");
    }
    QString attach() {
        const QString file = m_files.filePath(word() + QStringLiteral(".txt"));
        QFile out(file);
        out.open(QIODevice::WriteOnly);
        out.write(QByteArray(m_random.bounded(3000), 'a'));
        out.close();
        m_f.window().attachments()->addFiles({file});
        return QStringLiteral("attach ") + file;
    }

    QString treeAgainstRows() {
        SqliteDb db(m_f.folder.dataFile(), SqliteDb::Mode::ReadOnly);
        Statement st = db.prepare("SELECT ID, PID, Caption FROM Node");
        QHash<NodeId, QPair<NodeId, QString>> rows;
        while (st.step()) rows.insert(st.columnInt64(0), {st.columnInt64(1), st.columnText(2)});
        int shown = 0;
        QString problem;
        const std::function<void(const TreeNode*)> walk = [&](const TreeNode* node) {
            for (const TreeNode* child : node->children) {
                ++shown;
                const auto row = rows.constFind(child->id);
                if (row == rows.cend())
                    problem = QStringLiteral("node %1 is shown but has no row").arg(child->id);
                else if (row->first != node->id || row->second != child->caption)
                    problem = QStringLiteral(
                                  "node %1 is shown under %2 as \"%3\"; its row says %4, "
                                  "\"%5\"")
                                  .arg(child->id)
                                  .arg(node->id)
                                  .arg(child->caption)
                                  .arg(row->first)
                                  .arg(row->second);
                walk(child);
            }
        };
        walk(m_f.model()->root());
        if (problem.isEmpty() && shown != rows.size())
            problem = QStringLiteral("%1 nodes shown for %2 rows").arg(shown).arg(rows.size());
        return problem;
    }
    QString bodiesDecode() {
        SqliteDb db(m_f.folder.dataFile(), SqliteDb::Mode::ReadOnly);
        Statement st = db.prepare("SELECT ID, OLE FROM Node WHERE OLE IS NOT NULL");
        while (st.step()) {
            try {
                QTextDocument doc;
                DocumentStream::Load(BodyCodec::DecompressStream(st.columnBlob(1)), doc);
            } catch (const std::exception& e) {
                return QStringLiteral("the body of node %1 does not decode: %2")
                    .arg(st.columnInt64(0))
                    .arg(QString::fromUtf8(e.what()));
            }
        }
        return {};
    }

    MainWindowFixture& m_f;
    QRandomGenerator m_random;
    QTemporaryDir m_files;
};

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
    Session session(f, seed);
    for (int step = 1; step <= steps; ++step) {
        const QString action = session.step();
        const QString problem = session.problem();
        QVERIFY2(problem.isEmpty(), qPrintable(QStringLiteral("seed %1, step %2 (%3): %4")
                                                   .arg(seed)
                                                   .arg(step)
                                                   .arg(action, problem)));
        f.prompter.answers.clear();
        f.prompter.dialogs.clear();
    }
    qInfo("seed %u: %d steps, %d nodes at the end", seed, steps, f.rowCount());
}

QTEST_MAIN(TestRandomSession)
#include "tst_randomsession.moc"
