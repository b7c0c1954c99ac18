#pragma once

#include <QHash>
#include <QLocale>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <memory>

class Hunspell;
class QThread;

// Spelling of single words against a Hunspell dictionary. The dictionary is chosen on its own,
// whatever language the program speaks, and is read in a worker thread, so neither the start
// nor a change of dictionary waits for it; until it is there (and when there is none) every word
// counts as correct. Words the user
// ignores are forgotten at the end of the run; words the user adds are kept in a personal word list
// (one UTF-8 word per line) that every new checker loads.
class SpellChecker final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SpellChecker)
public:
    static QString DefaultDictionaryFolder() { return QStringLiteral("/usr/share/hunspell/"); }
    static constexpr int kMaxSuggestions = 6;

    SpellChecker(const QString& dictionaryFolder, const QString& personalWordFile,
                 QObject* parent = nullptr);
    ~SpellChecker() override;

    // The dictionaries installed in a folder ("de_DE", "en_US"), sorted; of names that are links
    // to one dictionary (de_BE, de_LU to de_DE) only the one the files are named after.
    static QStringList InstalledDictionaries(const QString& dictionaryFolder);
    // The one to use when none is chosen: the locale's own ("de_DE"), else one of its language
    // ("de_AT" for de_CH), else American English, else the first installed; empty when none is.
    static QString DefaultDictionary(const QStringList& installed, const QLocale& locale);
    // Starts loading the named dictionary (empty or not installed: the system locale's default);
    // false when none is installed, and every word then counts as correct. wordsChanged tells
    // when it is loaded.
    bool setDictionary(const QString& name);
    bool hasDictionary() const { return m_hunspell != nullptr; }
    QString dictionaryName() const { return m_dictionaryName; }
    // The dictionary loaded or being loaded; empty when none is installed.
    QString chosenDictionary() const { return m_wantedName; }
    QString dictionaryFolder() const { return m_dictionaryFolder; }

    bool isCorrect(const QString& word) const;
    QStringList suggestions(const QString& word) const;
    // For the rest of the run.
    void ignoreAll(const QString& word);
    // Into the personal word list; false when the list cannot be written (the word is still
    // taken for this run).
    bool addToDictionary(const QString& word);
    QString personalWordFile() const { return m_personalWordFile; }

signals:
    // A dictionary was loaded or a word ignored or added: earlier verdicts may no longer hold.
    void wordsChanged();

private:
    struct Loading;
    QString affixFile(const QString& name) const;
    QString wordFile(const QString& name) const;
    bool isInstalled(const QString& name) const;
    void startLoading(const QString& name);
    void install(Loading& loaded);
    QStringList readPersonalWords() const;
    std::string encoded(const QString& word) const;
    QString decoded(const std::string& word) const;

    QString m_dictionaryFolder;
    QString m_personalWordFile;
    QString m_dictionaryName;  // loaded
    QString m_wantedName;      // loaded or loading
    QString m_encoding;
    std::unique_ptr<Hunspell> m_hunspell;
    QList<QThread*> m_loaders;
    QSet<QString> m_ignored;
    mutable QHash<QString, bool> m_verdicts;  // the same words come back in every paragraph
};
