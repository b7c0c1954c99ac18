/*
 * Fills a menu with one exclusive checkable item per installed language pack. When an item is
 * chosen, it records the pack as the current language, writes the choice and the pack's font to
 * config.ini, and emits languageChosen. build must run before any item exists, and it may create
 * config.ini first.
 */
#include "config/ui/LanguageMenu.h"

#include <QActionGroup>
#include <QFileInfo>
#include <QMenu>

#include "config/IniFile.h"
#include "config/LanguagePacks.h"
#include "config/ui/Prompter.h"

LanguageMenu::LanguageMenu(const AppPaths& paths, Prompter& prompter, QMenu* menu, QObject* parent)
    : QObject(parent),
      m_paths(paths),
      m_prompter(prompter),
      m_menu(menu),
      m_group(new QActionGroup(this)) {
    m_group->setExclusive(true);
}

bool LanguageMenu::build(const QString& currentLanguage, QString* settingsWriteFailure) {
    m_current = {currentLanguage, m_paths.languageFile(currentLanguage)};
    IniFile ini(m_paths.configIni());
    try {
        // A missing config.ini is created with the default language.
        if (!ini.exists())
            ini.writeString(QStringLiteral("Option"), QStringLiteral("Language"),
                            QStringLiteral("English(US)"));
    } catch (const IniWriteError& error) {
        // An earlier failure already held by the caller is kept, and this one is dropped.
        if (settingsWriteFailure && settingsWriteFailure->isEmpty())
            *settingsWriteFailure = QString::fromUtf8(error.what());
    }
    const QStringList packs = LanguagePacks::List(m_paths);
    if (packs.isEmpty()) {
        m_prompter.message(nullptr, QStringLiteral("Wrong"),
                           QStringLiteral("No Language pack been find! Please reinstall this "
                                          "application."),
                           Prompter::Icon::Error);
        // The menu stays empty, and the caller learns of it from the false result.
        return false;
    }
    for (const QString& pack : packs) {
        QAction* item = m_menu->addAction(pack);
        item->setCheckable(true);
        item->setActionGroup(m_group);
        // The check follows an exact match of the pack name with the current language.
        item->setChecked(pack == currentLanguage);
        connect(item, &QAction::triggered, this, [this, item] { switchLanguage(item); });
    }
    return true;
}

void LanguageMenu::switchLanguage(QAction* item) {
    // Returns early when the triggered item is not checked.
    if (!item->isChecked())
        return;
    // The caption turns back into the pack's file name, and its base name becomes the language
    // name.
    const QString fileName = LanguagePacks::NameFromCaption(item->text() + QStringLiteral(".ini"));
    m_current.name = QFileInfo(fileName).completeBaseName();
    m_current.file = m_paths.languageDir() + fileName;
    // The current language is updated even when the file is missing. In that case only the write
    // to config.ini is skipped.
    if (QFileInfo::exists(m_current.file)) {
        try {
            LanguagePacks::StoreChoice(m_paths.configIni(), m_current.name,
                                       LanguagePacks::ReadPackFont(m_current.file));
        } catch (const IniWriteError&) {
            m_prompter.message(nullptr, QStringLiteral("Error"),
                               QStringLiteral("Language File has been use, Please \r"
                                              "close all application and try again."),
                               Prompter::Icon::Error);
        }
    }
    // Emitted in every case, whether the file was found and whether the write succeeded.
    emit languageChosen();
}
