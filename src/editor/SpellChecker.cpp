#include "editor/SpellChecker.h"

#include <iconv.h>
#include <hunspell/hunspell.hxx>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

const QString kFallbackDictionary = QStringLiteral("en_US");

// Converts between two of iconv's encodings; empty when a character does not fit.
std::string Convert(const std::string& bytes, const char* from, const char* to) {
    iconv_t converter = iconv_open(to, from);
    if (converter == reinterpret_cast<iconv_t>(-1))
        return {};
    std::string in = bytes;
    std::string out(in.size() * 4 + 4, '\0');
    char* inPtr = in.data();
    char* outPtr = out.data();
    size_t inLeft = in.size();
    size_t outLeft = out.size();
    const size_t result = iconv(converter, &inPtr, &inLeft, &outPtr, &outLeft);
    iconv_close(converter);
    if (result == static_cast<size_t>(-1))
        return {};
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
    return plain.replace(QChar(0x2019), QLatin1Char('\''));
}

}  // namespace

SpellChecker::SpellChecker(const QString& dictionaryFolder, const QString& personalWordFile,
                           QObject* parent)
    : QObject(parent),
      m_dictionaryFolder(QDir(dictionaryFolder).absolutePath() + QLatin1Char('/')),
      m_personalWordFile(personalWordFile) {}

SpellChecker::~SpellChecker() = default;

QString SpellChecker::DictionaryNameFor(const QString& packName) {
    static const QHash<QString, QString> kDictionaries = {
        {QStringLiteral("English(US)"), QStringLiteral("en_US")},
        {QStringLiteral("Deutsch"), QStringLiteral("de_DE")},
    };
    return kDictionaries.value(packName, kFallbackDictionary);
}

bool SpellChecker::setLanguage(const QString& packName) {
    const QString wanted = DictionaryNameFor(packName);
    if (!hasDictionary() || wanted != m_dictionaryName) {
        if (!load(wanted))
            load(kFallbackDictionary);
        emit wordsChanged();
    }
    return hasDictionary();
}

bool SpellChecker::load(const QString& dictionaryName) {
    m_hunspell.reset();
    m_dictionaryName.clear();
    m_verdicts.clear();
    const QString aff = m_dictionaryFolder + dictionaryName + QStringLiteral(".aff");
    const QString dic = m_dictionaryFolder + dictionaryName + QStringLiteral(".dic");
    if (!QFileInfo(aff).isFile() || !QFileInfo(dic).isFile())
        return false;
    m_hunspell = std::make_unique<Hunspell>(QFile::encodeName(aff).constData(),
                                            QFile::encodeName(dic).constData());
    m_encoding = QString::fromStdString(m_hunspell->get_dict_encoding());
    m_dictionaryName = dictionaryName;
    for (const QString& word : readPersonalWords()) m_hunspell->add(encoded(Normalized(word)));
    return true;
}

bool SpellChecker::isCorrect(const QString& word) const {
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
    if (m_hunspell)
        m_hunspell->add(encoded(Normalized(word)));
    m_verdicts.clear();
    emit wordsChanged();
    // Another window may have added words since this one started: they are kept.
    QStringList words = readPersonalWords();
    if (words.contains(word))
        return true;
    words.append(word);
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
    for (const QByteArray& line : file.readAll().split('\n')) {
        const QString word = QString::fromUtf8(line).trimmed();
        if (!word.isEmpty())
            words.append(word);
    }
    return words;
}

std::string SpellChecker::encoded(const QString& word) const {
    if (IsUtf8(m_encoding))
        return word.toStdString();
    return Convert(word.toStdString(), "UTF-8", m_encoding.toLatin1().constData());
}

QString SpellChecker::decoded(const std::string& word) const {
    if (IsUtf8(m_encoding))
        return QString::fromStdString(word);
    return QString::fromStdString(Convert(word, m_encoding.toLatin1().constData(), "UTF-8"));
}
