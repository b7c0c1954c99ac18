#include <QApplication>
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

private:
    QTemporaryDir m_home;  // the dialog keeps its state in the user's settings
};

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
    connect(&closer, &QTimer::timeout, this, [&] {
        if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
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
    QCOMPARE(name, QString());
    QVERIFY(dialogAsks.has_value());
    QCOMPARE(*dialogAsks, !callerAsks);
}

QTEST_MAIN(TestWidgetPrompter)
#include "tst_widgetprompter.moc"
