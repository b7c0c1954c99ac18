/*
 * Checks the language packs against the keys the program asks for. One test records every key
 * looked up while the main window starts and shows, adds the keys named literally in the sources,
 * and requires each of them in the English pack's Translation section. Another requires every
 * shipped pack to hold the same keys as the English one in two sections. A third checks a fixture
 * list of keys. Keys are lowered on both sides, so every comparison ignores case.
 */
#include <QDirIterator>
#include <QRegularExpression>
#include <QtTest>

#include "app/MainWindow.h"
#include "config/IniFile.h"
#include "config/Translation.h"
#include "support/ScriptedPrompter.h"
#include "support/TempProgramFolder.h"

namespace {

// Shared by all tests and filled by record only while it is installed as the key recorder, so the
// test clears it before each run.
QSet<QString> g_asked;
void record(const QString& key) {
    g_asked.insert(key);
}

QString packPath(const QString& name) {
    return QStringLiteral(FOLIONEST_SOURCE_DIR "/Language/") + name + QStringLiteral(".ini");
}

// Lowering makes two keys that differ only by case collapse into one entry.
QSet<QString> lowerKeys(const QString& pack, const QString& section) {
    QSet<QString> keys;
    for (const QString& key : IniFile(pack).sectionKeys(section)) keys.insert(key.toLower());
    return keys;
}

// Keys named literally in the sources: ReadTranslation(QStringLiteral("...")) and t("...").
QSet<QString> keysInSources() {
    // Captures the first string literal argument: both t("Hint") and
    // ReadTranslation(QStringLiteral("Hint")) give Hint. Keys built from variables or joined
    // strings are not found.
    static const QRegularExpression call(
        QStringLiteral("(?:ReadTranslation\\(QStringLiteral\\(|\\bt\\()\"([^\"]+)\""));
    QSet<QString> keys;
    QDirIterator it(QStringLiteral(FOLIONEST_SOURCE_DIR "/src"), {"*.cpp"}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        // A source file that cannot be opened is skipped without failing.
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QString text = QString::fromUtf8(file.readAll());
        for (auto m = call.globalMatch(text); m.hasNext();) keys.insert(m.next().captured(1));
    }
    return keys;
}

}  // namespace

class TestTranslationKeys : public QObject {
    Q_OBJECT
private slots:
    void everyAskedKeyIsInTheEnglishPack();
    void packsHoldTheSameKeys();
    void vocabularyIsComplete();
};

void TestTranslationKeys::everyAskedKeyIsInTheEnglishPack() {
    TempProgramFolder folder;
    InsertRowWithId(folder.dataFile(), 1, 0, QStringLiteral("node"));
    ScriptedPrompter prompter;
    g_asked.clear();
    // Installed before the window is built, so keys read during construction are recorded too. The
    // inner scope destroys the window before the recorder is removed.
    Translation::SetKeyRecorder(&record);
    {
        MainWindow window(folder.paths(), prompter);
        QVERIFY(window.start());
        window.show();
    }
    Translation::SetKeyRecorder(nullptr);
    QSet<QString> asked = g_asked + keysInSources();
    // Guards against the recorder or the source scan finding nothing, which would let the missing
    // check pass with nothing to check.
    QVERIFY(asked.size() > 50);
    const QSet<QString> english = lowerKeys(packPath("English(US)"), "Translation");
    QStringList missing;
    for (const QString& key : asked)
        if (!english.contains(key.toLower()))
            missing << key;
    missing.sort();
    QVERIFY2(missing.isEmpty(), qPrintable("missing: " + missing.join(", ")));
    QVERIFY(!english.contains(".caption"));
}

void TestTranslationKeys::packsHoldTheSameKeys() {
    const QDir dir(QStringLiteral(FOLIONEST_SOURCE_DIR "/Language"));
    const QStringList packs = dir.entryList({"*.ini"}, QDir::Files);
    QVERIFY(packs.size() >= 2);
    for (const QString& section : {QStringLiteral("Translation"), QStringLiteral("tiptext")}) {
        const QSet<QString> english = lowerKeys(packPath("English(US)"), section);
        // English is compared with itself as well. A key found only in another pack fails just as
        // a missing one does.
        for (const QString& pack : packs) QCOMPARE(lowerKeys(dir.filePath(pack), section), english);
    }
    // Counted without lowering, so two keys that differ only by case each count here.
    QCOMPARE(IniFile(packPath("English(US)")).sectionKeys("tiptext").size(), 10);
}

void TestTranslationKeys::vocabularyIsComplete() {
    // The full list of keys the program and its editor dialogs use, kept as a fixture.
    QFile list(QStringLiteral(FOLIONEST_FIXTURES_DIR "/translation-keys.txt"));
    QVERIFY(list.open(QIODevice::ReadOnly));
    const QSet<QString> english = lowerKeys(packPath("English(US)"), "Translation");
    QStringList missing;
    for (const QByteArray& line : list.readAll().split('\n')) {
        const QString key = QString::fromUtf8(line).trimmed();
        // Blank lines are skipped, including the empty piece that split returns after a final
        // newline.
        if (!key.isEmpty() && !english.contains(key.toLower()))
            missing << key;
    }
    QVERIFY2(missing.isEmpty(), qPrintable("missing: " + missing.join(", ")));
}

QTEST_MAIN(TestTranslationKeys)
#include "tst_translationkeys.moc"
