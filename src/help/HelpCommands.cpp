/*
 * Carries out the Help menu's commands by handing an address to the opener. The settings are read
 * again for each command, so edits to the web site, suggestion or mail entries apply without a
 * restart. Only the local help page reports a missing handler.
 */
#include "help/HelpCommands.h"

#include <QDir>

#include "config/Settings.h"
#include "config/Translation.h"
#include "config/ui/Prompter.h"
#include "help/AboutDialog.h"

HelpCommands::HelpCommands(const AppPaths& paths, Prompter& prompter, QWidget* owner,
                           UrlOpener opener, QObject* parent)
    : QObject(parent),
      m_paths(paths),
      m_prompter(prompter),
      m_owner(owner),
      m_opener(std::move(opener)) {}

// The page is a file of the program's own: when no program takes it, the user is told.
void HelpCommands::openHelp() {
    // The opener returns false when no desktop handler took the file. The warning then names the
    // path with the platform's separators.
    if (!m_opener(QUrl::fromLocalFile(m_paths.helpFile())))
        m_prompter.message(m_owner, ReadTranslation(QStringLiteral("Hint")),
                           FormatTranslation(ReadTranslation(QStringLiteral("NoProgram")),
                                             {QDir::toNativeSeparators(m_paths.helpFile())}),
                           Prompter::Icon::Warning);
}

void HelpCommands::openSuggestionPage() {
    m_opener(QUrl(Settings::Read(m_paths).suggestUrl));
}

void HelpCommands::openWebSite() {
    m_opener(QUrl(Settings::Read(m_paths).webSite));
}

void HelpCommands::contactUs() {
    m_opener(QUrl(QStringLiteral("mailto:") + Settings::Read(m_paths).supportMail));
}

void HelpCommands::about() {
    // The dialog lives on the stack and runs modally through the prompter. It gets the same
    // opener, so its links behave like the menu commands.
    AboutDialog dialog(Settings::Read(m_paths), m_opener, m_owner);
    m_prompter.runDialog(dialog);
}
