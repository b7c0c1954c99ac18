/*
 * Builds the spelling-language submenu from the dictionaries installed in the checker's folder,
 * and rebuilds it each time the menu is about to show so the tick follows the dictionary in use.
 * Each item carries the raw dictionary name as its tooltip and data, and all items share one
 * action group. Triggering an item passes that name to choose, which switches the highlighter and
 * stores the name in config.ini. A failed write is reported through the prompter.
 */
#include "editor/actions/SpellingLanguageMenu.h"

#include <QAction>
#include <QActionGroup>
#include <QLocale>
#include <QMenu>

#include "config/IniFile.h"
#include "config/Translation.h"
#include "config/ui/Prompter.h"
#include "editor/SpellChecker.h"
#include "editor/SpellHighlighter.h"

SpellingLanguageMenu::SpellingLanguageMenu(QMenu& menu, SpellHighlighter& spelling,
                                           const AppPaths& paths, Prompter& prompter,
                                           QWidget* window)
    : QObject(&menu),
      m_menu(menu),
      m_spelling(spelling),
      m_paths(paths),
      m_prompter(prompter),
      m_window(window),
      m_group(new QActionGroup(this)) {
    // Listed as the menu opens: the tick follows a dictionary that finished loading meanwhile.
    connect(&m_menu, &QMenu::aboutToShow, this, &SpellingLanguageMenu::fill);
    fill();
}

// Reads the dictionary name as a locale. A name Qt maps to no language (the C locale), or one
// without a native language name, is shown as it stands. A name with a territory gives "language
// (territory)", as in the header's example; without a territory the language alone is shown.
QString SpellingLanguageMenu::DisplayName(const QString& dictionary) {
    const QLocale locale(dictionary);
    if (locale.language() == QLocale::C)
        return dictionary;
    const QString language = locale.nativeLanguageName();
    const QString territory = locale.nativeTerritoryName();
    if (language.isEmpty())
        return dictionary;
    return territory.isEmpty() ? language : language + QStringLiteral(" (") + territory + ')';
}

void SpellingLanguageMenu::fill() {
    // Clearing first keeps each opening from appending a second copy of the list.
    m_menu.clear();
    const SpellChecker& checker = m_spelling.checker();
    const QString inUse = checker.chosenDictionary();
    for (const QString& name : SpellChecker::InstalledDictionaries(checker.dictionaryFolder())) {
        // No accelerator: a dictionary's name may hold an ampersand as well as any other.
        QAction* item = m_menu.addAction(DisplayName(name).replace('&', QStringLiteral("&&")));
        item->setToolTip(name);
        item->setData(name);
        item->setCheckable(true);
        item->setChecked(name == inUse);
        m_group->addAction(item);
        connect(item, &QAction::triggered, this, [this, name] { choose(name); });
    }
    // With no dictionaries installed, the submenu is disabled rather than shown empty.
    m_menu.setEnabled(!m_menu.isEmpty());
}

void SpellingLanguageMenu::choose(const QString& dictionary) {
    // The highlighter switches before the write. A failed write still leaves the new dictionary in
    // use; only its storage in config.ini is lost.
    m_spelling.setDictionary(dictionary);
    try {
        IniFile(m_paths.configIni())
            .writeString(QStringLiteral("Option"), QStringLiteral("SpellLanguage"), dictionary);
    } catch (const IniWriteError& error) {
        m_prompter.message(
            m_window, ReadTranslation(QStringLiteral("err_Title")),
            FormatTranslation(ReadTranslation(QStringLiteral("ConfigWriteFail")),
                              {m_paths.configIni(), QString::fromUtf8(error.what())}),
            Prompter::Icon::Error);
    }
}
