/*
 * Checks single words against a Hunspell dictionary that is built in a worker thread.
 * setDictionary settles on a name, falling back to DefaultDictionary; startLoading builds the
 * Hunspell object in a QThread, and install takes it over in the checker's thread when that thread
 * finishes, but only if the name is still the one wanted. Words are normalized and converted into
 * the dictionary's own encoding with iconv before they are spelt, suggested for or added, and
 * verdicts are cached by word until a dictionary is installed or a word is added. Each
 * construction and destruction of a Hunspell object here happens under the DictionaryLifetime
 * mutex.
 */
#include "editor/SpellChecker.h"

#include <iconv.h>
#include <hunspell/hunspell.hxx>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QSaveFile>
#include <QThread>

namespace {

// Used by DefaultDictionary when neither the locale's own dictionary nor one of its language is
// installed.
const QString kFallbackDictionary = QStringLiteral("en_US");

// Hunspell shares a character table between its instances, counted without a lock: making and
// dropping dictionaries in two threads at once must not overlap.
QMutex& DictionaryLifetime() {
    static QMutex mutex;
    return mutex;
}

// Converts between two of iconv's encodings; empty when a character does not fit.
std::string Convert(const std::string& bytes, const char* from, const char* to) {
    iconv_t converter = iconv_open(to, from);
    if (converter == reinterpret_cast<iconv_t>(-1))
        return {};
    std::string in = bytes;
    // The conversion is done in one iconv call, so the output buffer is sized for up to four bytes
    // per input byte plus four.
    std::string out(in.size() * 4 + 4, '\0');
    char* inPtr = in.data();
    char* outPtr = out.data();
    size_t inLeft = in.size();
    size_t outLeft = out.size();
    // Returns -1 when a character cannot be converted, the input ends inside a character or the
    // buffer fills; the result is then empty.
    const size_t result = iconv(converter, &inPtr, &inLeft, &outPtr, &outLeft);
    iconv_close(converter);
    if (result == static_cast<size_t>(-1))
        return {};
    // outLeft is what stayed unused, so this trims out to the bytes written.
    out.resize(out.size() - outLeft);
    return out;
}

bool IsUtf8(const QString& encoding) {
    return encoding.compare(QLatin1String("UTF-8"), Qt::CaseInsensitive) == 0 ||
           encoding.compare(QLatin1String("UTF8"), Qt::CaseInsensitive) == 0;
}

// Typographic apostrophes are spelt as the dictionaries spell them.
QString Normalized(const QString& word) {
    QString plain = word;
    // replace changes the string it is called on, hence the copy; "don’t" becomes "don't".
    return plain.replace(QChar(0x2019), QLatin1Char('\''));
}

}  // namespace

// A dictionary read by a worker thread, handed to the checker when the thread ends.
struct SpellChecker::Loading {
    QString name;
    QByteArray affixPath;
    QByteArray wordPath;
    std::unique_ptr<Hunspell> hunspell;

    // A dictionary no longer wanted is dropped under the same lock as any other.
    ~Loading() {
        // The Loading is shared by the thread's lambda and the finished slot, and the last of them
        // to let go destroys it here; after install has moved the dictionary out, this reset has
        // nothing to drop.
        const QMutexLocker lock(&DictionaryLifetime());
        hunspell.reset();
    }
};

SpellChecker::SpellChecker(const QString& dictionaryFolder, const QString& personalWordFile,
                           QObject* parent)
    : QObject(parent),
      m_dictionaryFolder(QDir(dictionaryFolder).absolutePath() + QLatin1Char('/')),
      m_personalWordFile(personalWordFile) {}

// A load still running is waited for: its thread must not outlive the program's objects.
SpellChecker::~SpellChecker() {
    // Loaders that already finished were removed by their finished slot; the rest are waited for
    // and deleted here.
    for (QThread* loader : std::as_const(m_loaders)) {
        loader->wait();
        delete loader;
    }
    const QMutexLocker lock(&DictionaryLifetime());
    m_hunspell.reset();
}

QStringList SpellChecker::InstalledDictionaries(const QString& dictionaryFolder) {
    const QDir folder(dictionaryFolder);
    QStringList names;
    for (const QFileInfo& words : folder.entryInfoList({QStringLiteral("*.dic")}, QDir::Files)) {
        const QString name = words.completeBaseName();
        // A .dic file without an .aff file of the same name is no usable dictionary.
        if (!folder.exists(name + QStringLiteral(".aff")))
            continue;
        // A link to the files of another dictionary here is that dictionary again.
        const QFileInfo target(words.canonicalFilePath());
        // With de_BE.dic a link to de_DE.dic and de_DE.dic in this folder, de_BE is skipped and
        // de_DE is listed through its own file; a link to files outside the folder still counts.
        if (words.isSymLink() && target.completeBaseName() != name &&
            folder.exists(target.fileName()))
            continue;
        names.append(name);
    }
    names.sort();
    return names;
}

QString SpellChecker::DefaultDictionary(const QStringList& installed, const QLocale& locale) {
    const QString own = locale.name();  // "de_DE"; "C" for the C locale
    if (installed.contains(own))
        return own;
    // "de_DE" gives "de_"; the C locale skips the language search below.
    const QString language = own.section(QLatin1Char('_'), 0, 0) + QLatin1Char('_');
    if (locale.language() != QLocale::C)
        for (const QString& name : installed)
            if (name.startsWith(language))
                return name;
    if (installed.contains(kFallbackDictionary))
        return kFallbackDictionary;
    // value(0) gives the empty text when nothing is installed.
    return installed.value(0);
}

QString SpellChecker::affixFile(const QString& name) const {
    return m_dictionaryFolder + name + QStringLiteral(".aff");
}

QString SpellChecker::wordFile(const QString& name) const {
    return m_dictionaryFolder + name + QStringLiteral(".dic");
}

bool SpellChecker::isInstalled(const QString& name) const {
    return QFileInfo(affixFile(name)).isFile() && QFileInfo(wordFile(name)).isFile();
}

bool SpellChecker::setDictionary(const QString& name) {
    QString wanted = name;
    if (wanted.isEmpty() || !isInstalled(wanted))
        wanted = DefaultDictionary(InstalledDictionaries(m_dictionaryFolder), QLocale::system());
    // Asking again for the dictionary already wanted starts no new load; the result is false only
    // when none is installed.
    if (wanted == m_wantedName)
        return !wanted.isEmpty();
    m_wantedName = wanted;
    if (wanted.isEmpty()) {
        const QMutexLocker lock(&DictionaryLifetime());
        m_hunspell.reset();
        m_dictionaryName.clear();
        m_verdicts.clear();
        emit wordsChanged();
        return false;
    }
    // The wanted dictionary may already be the loaded one: with de_DE loaded and fr_FR loading,
    // asking for de_DE again starts nothing, and fr_FR is dropped when its load ends because it is
    // no longer wanted.
    if (wanted != m_dictionaryName)
        startLoading(wanted);
    return true;
}

void SpellChecker::startLoading(const QString& name) {
    // Shared because the thread's lambda and the finished slot both keep it.
    auto loading = std::make_shared<Loading>();
    loading->name = name;
    loading->affixPath = QFile::encodeName(affixFile(name));
    loading->wordPath = QFile::encodeName(wordFile(name));
    QThread* loader = QThread::create([loading] {
        // The lock is held for the whole construction, so other threads wait meanwhile to make or
        // drop a dictionary.
        const QMutexLocker lock(&DictionaryLifetime());
        loading->hunspell = std::make_unique<Hunspell>(loading->affixPath.constData(),
                                                       loading->wordPath.constData());
    });
    m_loaders.append(loader);
    // With this as the context, the slot runs in the checker's thread, where m_loaders and
    // m_hunspell are used.
    connect(loader, &QThread::finished, this, [this, loader, loading] {
        m_loaders.removeOne(loader);
        loader->deleteLater();
        // Only the language asked for last counts.
        if (loading->name == m_wantedName)
            install(*loading);
    });
    loader->start(QThread::LowPriority);
}

void SpellChecker::install(Loading& loaded) {
    {
        const QMutexLocker lock(&DictionaryLifetime());
        // The move assignment destroys the previous dictionary, so it is done inside the lock.
        m_hunspell = std::move(loaded.hunspell);
    }
    m_encoding = QString::fromStdString(m_hunspell->get_dict_encoding());
    m_dictionaryName = loaded.name;
    m_verdicts.clear();
    // Added words live only in the loaded instance, so the personal list is added again to each
    // newly installed dictionary.
    for (const QString& word : readPersonalWords()) m_hunspell->add(encoded(Normalized(word)));
    emit wordsChanged();
}

bool SpellChecker::isCorrect(const QString& word) const {
    // Ignored words are compared as given, without normalizing the apostrophe.
    if (!m_hunspell || m_ignored.contains(word))
        return true;
    const auto known = m_verdicts.constFind(word);
    if (known != m_verdicts.cend())
        return *known;
    const std::string bytes = encoded(Normalized(word));
    // A word the dictionary's encoding cannot hold is no word of that language to judge.
    const bool correct = bytes.empty() || m_hunspell->spell(bytes);
    m_verdicts.insert(word, correct);
    return correct;
}

QStringList SpellChecker::suggestions(const QString& word) const {
    QStringList found;
    if (!m_hunspell)
        return found;
    const std::string bytes = encoded(Normalized(word));
    if (bytes.empty())
        return found;
    for (const std::string& suggestion : m_hunspell->suggest(bytes)) {
        const QString text = decoded(suggestion);
        // Suggestions that fail to convert come out empty and are skipped, duplicates too; at most
        // kMaxSuggestions are kept.
        if (!text.isEmpty() && !found.contains(text))
            found.append(text);
        if (found.size() == kMaxSuggestions)
            break;
    }
    return found;
}

void SpellChecker::ignoreAll(const QString& word) {
    m_ignored.insert(word);
    emit wordsChanged();
}

bool SpellChecker::addToDictionary(const QString& word) {
    // Without a dictionary the word only goes into the file, and install adds it once one is
    // loaded.
    if (m_hunspell)
        m_hunspell->add(encoded(Normalized(word)));
    m_verdicts.clear();
    emit wordsChanged();
    // Another window may have added words since this one started: they are kept.
    QStringList words = readPersonalWords();
    // A word already in the file returns true without writing.
    if (words.contains(word))
        return true;
    words.append(word);
    // QSaveFile writes to a temporary file and replaces the list only on commit, so a failed write
    // leaves the old list whole.
    QSaveFile file(m_personalWordFile);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(words.join(QLatin1Char('\n')).toUtf8() + '\n');
    return file.commit();
}

QStringList SpellChecker::readPersonalWords() const {
    QFile file(m_personalWordFile);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList words;
    // Lines are trimmed, which also strips a "\r", and blank lines are skipped.
    for (const QByteArray& line : file.readAll().split('\n')) {
        const QString word = QString::fromUtf8(line).trimmed();
        if (!word.isEmpty())
            words.append(word);
    }
    return words;
}

std::string SpellChecker::encoded(const QString& word) const {
    // toStdString yields UTF-8, which such a dictionary takes as it is.
    if (IsUtf8(m_encoding))
        return word.toStdString();
    return Convert(word.toStdString(), "UTF-8", m_encoding.toLatin1().constData());
}

QString SpellChecker::decoded(const std::string& word) const {
    if (IsUtf8(m_encoding))
        return QString::fromStdString(word);
    return QString::fromStdString(Convert(word, m_encoding.toLatin1().constData(), "UTF-8"));
}
