#pragma once

#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <memory>

class Hunspell;
class QThread;

// Spelling of single words against a Hunspell dictionary. The dictionary follows the language
// pack and is read in a worker thread, so neither the start nor a change of language waits for
// it; until it is there (and when there is none) every word counts as correct. Words the user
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

    // The dictionary a pack asks for ("English(US)" gives "en_US"); an unknown pack asks for
    // English.
    static QString DictionaryNameFor(const QString& packName);
    // Starts loading the pack's dictionary (English when it has none); false when neither is
    // installed, and every word then counts as correct. wordsChanged tells when it is loaded.
    bool setLanguage(const QString& packName);
    bool hasDictionary() const { return m_hunspell != nullptr; }
    QString dictionaryName() const { return m_dictionaryName; }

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
