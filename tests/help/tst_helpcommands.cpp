/*
 * Checks the help commands: each one hands exactly one address to an opener that the test records
 * instead of launching, and none of them prompts the user. Web and mail addresses come from the
 * Option section of config.ini when they are acceptable, and otherwise fall back to the program's
 * own. ScriptedPrompter stands between the commands and every dialog: a queued callback inspects
 * the About window and returns its result, and the test then reads back what was shown, with its
 * title, text and owner.
 */
#include <QtTest>

#include <QDialog>
#include <QLabel>
#include <QMouseEvent>

#include "config/Translation.h"
#include "config/VersionInfo.h"
#include "help/HelpCommands.h"
#include "support/ScriptedPrompter.h"
#include "support/TempProgramFolder.h"

namespace {
using Command = void (HelpCommands::*)();
}
// Lets a pointer to a HelpCommands member be a column of the test data, so one test body runs
// every command.
Q_DECLARE_METATYPE(Command)

class TestHelpCommands : public QObject {
    Q_OBJECT
private slots:
    void commandsOpenTheirAddress_data();
    void commandsOpenTheirAddress();
    void aboutShowsVersionAndOpensItsLinks_data();
    void aboutShowsVersionAndOpensItsLinks();
    void clickOnThePanelClosesAbout();
    void helpPageWithoutAProgramIsReported();
};

void TestHelpCommands::commandsOpenTheirAddress_data() {
    QTest::addColumn<QByteArray>("config");
    QTest::addColumn<Command>("command");
    QTest::addColumn<QString>("opened");  // "HELP" stands for the help page's file address

    const QByteArray own =
        "[Option]\r\nWebSite=https://example.org/home\r\n"
        "SuggestUrl=http://example.org/ideas?x=1\r\n"
        "SupportMail=help@example.org\r\n";
    // Addresses the shell would run or that would attach a local file to the mail.
    const QByteArray unsafe =
        "[Option]\r\nWebSite=file:///etc/passwd\r\n"
        "SuggestUrl=javascript:alert(1)\r\n"
        "SupportMail=a@b.org?attach=/etc/passwd\r\n";
    QTest::newRow("help") << QByteArray() << Command(&HelpCommands::openHelp) << "HELP";
    QTest::newRow("web site, default")
        << QByteArray() << Command(&HelpCommands::openWebSite) << "https://folionest.org/";
    QTest::newRow("suggestions, default")
        << QByteArray() << Command(&HelpCommands::openSuggestionPage)
        << "https://folionest.org/suggest";
    QTest::newRow("contact, default")
        << QByteArray() << Command(&HelpCommands::contactUs) << "mailto:support@folionest.org";
    QTest::newRow("web site, configured")
        << own << Command(&HelpCommands::openWebSite) << "https://example.org/home";
    QTest::newRow("suggestions, configured")
        << own << Command(&HelpCommands::openSuggestionPage) << "http://example.org/ideas?x=1";
    QTest::newRow("contact, configured")
        << own << Command(&HelpCommands::contactUs) << "mailto:help@example.org";
    // A file or script address configured for the web site or the suggestions is not opened; the
    // default is opened instead, and a mail address with a query part also falls back to the
    // default mail address.
    QTest::newRow("web site, not a web address")
        << unsafe << Command(&HelpCommands::openWebSite) << "https://folionest.org/";
    QTest::newRow("suggestions, not a web address")
        << unsafe << Command(&HelpCommands::openSuggestionPage) << "https://folionest.org/suggest";
    QTest::newRow("contact, with a query part")
        << unsafe << Command(&HelpCommands::contactUs) << "mailto:support@folionest.org";
}

void TestHelpCommands::commandsOpenTheirAddress() {
    QFETCH(QByteArray, config);
    QFETCH(Command, command);
    QFETCH(QString, opened);
    TempProgramFolder folder(0);
    if (!config.isEmpty())
        folder.writeFile("config.ini", config);
    ScriptedPrompter prompter;
    QList<QUrl> urls;
    // The opener records each address and reports success, so nothing is launched and no failure
    // message is due.
    HelpCommands help(folder.paths(), prompter, nullptr, [&urls](const QUrl& url) {
        urls << url;
        return true;
    });
    (help.*command)();
    // The help page's address depends on the temporary program folder, so it is built here as the
    // file URL of help/index.html under that folder.
    if (opened == QLatin1String("HELP"))
        opened = QUrl::fromLocalFile(folder.paths().programFolder() + "help/index.html").toString();
    // A list of exactly one address catches a command that opens its address twice or opens the
    // default as well.
    QCOMPARE(urls, QList<QUrl>{QUrl(opened)});
    QVERIFY(prompter.shown.isEmpty());
}

void TestHelpCommands::aboutShowsVersionAndOpensItsLinks_data() {
    QTest::addColumn<QString>("link");
    QTest::addColumn<QString>("opened");
    QTest::newRow("web site") << "lblWebSite"
                              << "https://example.org/home";
    // The config this test writes sets no SuggestUrl, so the suggestion link carries the default
    // address.
    QTest::newRow("suggestions") << "lblSuggest"
                                 << "https://folionest.org/suggest";
    QTest::newRow("mail") << "lblMail"
                          << "mailto:help@example.org";
}

void TestHelpCommands::aboutShowsVersionAndOpensItsLinks() {
    QFETCH(QString, link);
    QFETCH(QString, opened);
    TempProgramFolder folder(0);
    folder.writeFile("config.ini",
                     "[Option]\r\nWebSite=https://example.org/home\r\n"
                     "SupportMail=help@example.org\r\n");
    ScriptedPrompter prompter;
    QList<QUrl> urls;
    QWidget owner;
    HelpCommands help(folder.paths(), prompter, &owner, [&urls](const QUrl& url) {
        urls << url;
        return true;
    });
    FixedVersionRecord record = OwnVersionRecord();
    ReadFileVersion(QCoreApplication::applicationFilePath(), record);
    const VersionTexts expected = FormatVersionText(record);
    prompter.dialogs.enqueue([&](QDialog& dialog) {
        // QCOMPARE and QVERIFY leave the function they stand in when they fail, and the callback
        // must return a dialog result, so the checks run in an inner lambda that returns nothing.
        [&] {
            QCOMPARE(dialog.findChild<QLabel*>("lblVersion")->text(), expected.version);
            QCOMPARE(dialog.findChild<QLabel*>("lblBuild")->text(), expected.build);
            QCOMPARE(dialog.findChild<QLabel*>("lblProduct")->text(), QStringLiteral("Folionest"));
            QVERIFY(!dialog.findChild<QLabel*>("imgIcon")->pixmap().isNull());
            auto* label = dialog.findChild<QLabel*>(link);
            QVERIFY(label);
            // What the label offers is what its activation opens.
            const QString href =
                label->text().section(QLatin1Char('"'), 1, 1).replace("&amp;", "&");
            emit label->linkActivated(href);
        }();
        return QDialog::Accepted;
    });
    help.about();
    // Checks that the expected version text has the right form, since the label comparisons alone
    // would pass with any text both sides share, even an empty one.
    QVERIFY(expected.version.startsWith("Version: 1."));
    QCOMPARE(prompter.shown.size(), 1);
    QCOMPARE(prompter.shown[0].title, QStringLiteral("FrmAbout"));
    QVERIFY(prompter.shown[0].hasOwner);
    QCOMPARE(urls, QList<QUrl>{QUrl(opened)});
}

void TestHelpCommands::clickOnThePanelClosesAbout() {
    TempProgramFolder folder(0);
    ScriptedPrompter prompter;
    HelpCommands help(folder.paths(), prompter, nullptr, [](const QUrl&) { return true; });
    // Starts at -1 so the test fails if the callback never runs.
    int result = -1;
    prompter.dialogs.enqueue([&result](QDialog& dialog) {
        dialog.show();
        // A left click at a point near the window's top left corner is expected to accept the
        // dialog.
        QTest::mouseClick(&dialog, Qt::LeftButton, {}, QPoint(2, 2));
        result = dialog.result();
        return dialog.result();
    });
    help.about();
    QCOMPARE(result, int(QDialog::Accepted));
}

// The help page is a file: when the desktop has no program for it, the user hears why.
void TestHelpCommands::helpPageWithoutAProgramIsReported() {
    TempProgramFolder folder;
    Translation::SetLanguageFile(folder.paths().programFolder() + "Language/English(US).ini");
    ScriptedPrompter prompter;
    // The opener reports failure, as when the desktop has no program for the file.
    HelpCommands help(folder.paths(), prompter, nullptr, [](const QUrl&) { return false; });
    help.openHelp();
    QCOMPARE(prompter.shown.size(), 1);
    QCOMPARE(prompter.shown[0].kind, QStringLiteral("message"));
    QCOMPARE(prompter.shown[0].text, FormatTranslation(ReadTranslation(QStringLiteral("NoProgram")),
                                                       {folder.paths().helpFile()}));
    // Both sides of the comparison above come from the same translation, so only this check proves
    // that the message really names the help file.
    QVERIFY2(prompter.shown[0].text.contains(folder.paths().helpFile()),
             qPrintable(prompter.shown[0].text));
    // Clears the language file so the one set here does not stay in effect after this test.
    Translation::SetLanguageFile(QString());
}

QTEST_MAIN(TestHelpCommands)
#include "tst_helpcommands.moc"
