/*
 * Opens WidgetPrompter's real dialogs and boxes offscreen and checks one setting on each. For save
 * dialogs, it checks whether the dialog itself asks before replacing a file. For boxes, it checks
 * whether a box is modal to its owner window only or to the whole program. Each test starts a
 * timer before the prompter call, which blocks in the dialog's own event loop. There the timer
 * finds the active modal widget, records the setting and rejects it so the call returns. A test
 * then checks that some value was recorded, which proves a dialog really opened.
 */
#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include "config/ui/WidgetPrompter.h"

// The real save dialogs, opened offscreen and closed again.
class TestWidgetPrompter : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void saveDialogsAskAboutReplacingOrNot_data();
    void saveDialogsAskAboutReplacingOrNot();
    void boxesBlockOnlyTheirOwner_data();
    void boxesBlockOnlyTheirOwner();

private:
    QTemporaryDir m_home;  // the dialog keeps its state in the user's settings
};

// Points HOME at the temporary folder and drops XDG_CONFIG_HOME, so the dialog's stored state
// falls under HOME and test runs leave the user's real settings alone.
void TestWidgetPrompter::initTestCase() {
    QVERIFY(m_home.isValid());
    qputenv("HOME", QFile::encodeName(m_home.path()));
    qunsetenv("XDG_CONFIG_HOME");
}

void TestWidgetPrompter::saveDialogsAskAboutReplacingOrNot_data() {
    QTest::addColumn<bool>("callerAsks");
    QTest::newRow("the dialog asks") << false;
    // The caller may still add an extension: a question from the dialog would name another file.
    QTest::newRow("the caller asks") << true;
}

void TestWidgetPrompter::saveDialogsAskAboutReplacingOrNot() {
    QFETCH(bool, callerAsks);
    std::optional<bool> dialogAsks;
    QTimer closer;
    // Polls every 10 ms until a file dialog is the active modal widget; after the reject nothing
    // matches, so later ticks do nothing.
    connect(&closer, &QTimer::timeout, this, [&] {
        if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
            // With DontConfirmOverwrite set the dialog asks nothing itself, so the option being
            // clear means the dialog asks.
            dialogAsks = !dialog->testOption(QFileDialog::DontConfirmOverwrite);
            dialog->reject();
        }
    });
    closer.start(10);
    WidgetPrompter prompter;
    int entry = -1;
    const QString name =
        callerAsks
            ? prompter.saveFileNameWithoutReplaceQuestion(
                  nullptr, QStringLiteral("Export"), QString(), QStringLiteral("(*.rtf)"), &entry)
            : prompter.saveFileName(nullptr, QStringLiteral("Export"), QString(),
                                    QStringLiteral("(*.rtf)"), &entry);
    // A rejected dialog yields an empty name.
    QCOMPARE(name, QString());
    QVERIFY(dialogAsks.has_value());
    // Exactly one side asks about replacing: the dialog, or else the caller.
    QCOMPARE(*dialogAsks, !callerAsks);
}

void TestWidgetPrompter::boxesBlockOnlyTheirOwner_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("owned");
    // Every kind runs with an owner; message and dialog also run without one, where application
    // modality is expected.
    for (const char* kind : {"message", "ask", "choose", "input", "open", "openMany", "save",
                             "saveWithoutReplaceQuestion", "folder", "dialog"})
        QTest::newRow(kind) << QString::fromLatin1(kind) << true;
    QTest::newRow("message without owner") << "message" << false;
    QTest::newRow("dialog without owner") << "dialog" << false;
}

// A box with an owner window blocks that window only, so another window of the program (the
// drop window) still takes drops while it is open; one without an owner blocks them all.
void TestWidgetPrompter::boxesBlockOnlyTheirOwner() {
    QFETCH(QString, kind);
    QFETCH(bool, owned);
    QWidget window;
    window.show();
    QWidget* owner = owned ? &window : nullptr;
    std::optional<Qt::WindowModality> modality;
    QTimer closer;
    connect(&closer, &QTimer::timeout, this, [&] {
        // Message, input and file dialogs all derive from QDialog, so one cast covers every kind.
        if (auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            modality = box->windowModality();
            box->done(QDialog::Rejected);
        }
    });
    closer.start(10);
    WidgetPrompter prompter;
    const QString title = QStringLiteral("Title");
    const QString text = QStringLiteral("Text");
    // A cancelled prompt returns an empty string, an empty list, or std::nullopt for input text.
    if (kind == QLatin1String("message"))
        prompter.message(owner, title, text, Prompter::Icon::Information);
    else if (kind == QLatin1String("ask"))
        prompter.ask(owner, title, text, Prompter::Icon::Question);
    else if (kind == QLatin1String("choose"))
        prompter.choose(owner, title, text, Prompter::Icon::Question);
    else if (kind == QLatin1String("input"))
        QCOMPARE(prompter.inputText(owner, title, text, QStringLiteral("typed")), std::nullopt);
    else if (kind == QLatin1String("open"))
        QCOMPARE(prompter.openFileName(owner, title, m_home.path(), QString()), QString());
    else if (kind == QLatin1String("openMany"))
        QCOMPARE(prompter.openFileNames(owner, title, m_home.path(), QString()), QStringList());
    else if (kind == QLatin1String("save"))
        QCOMPARE(prompter.saveFileName(owner, title, m_home.path(), QString(), nullptr), QString());
    else if (kind == QLatin1String("saveWithoutReplaceQuestion"))
        QCOMPARE(prompter.saveFileNameWithoutReplaceQuestion(owner, title, m_home.path(), QString(),
                                                             nullptr),
                 QString());
    else if (kind == QLatin1String("folder"))
        QCOMPARE(prompter.folder(owner, title, m_home.path()), QString());
    else {
        // runDialog gets a dialog the caller built; the modality check applies to it as to the
        // prompter's own boxes.
        QDialog dialog(owner);
        QCOMPARE(prompter.runDialog(dialog), int(QDialog::Rejected));
    }
    QVERIFY(modality.has_value());
    // WindowModal leaves the program's other windows usable.
    QCOMPARE(*modality, owned ? Qt::WindowModal : Qt::ApplicationModal);
}

QTEST_MAIN(TestWidgetPrompter)
#include "tst_widgetprompter.moc"
