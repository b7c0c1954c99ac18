#pragma once

#include <QObject>

#include "config/AppPaths.h"
#include "help/UrlOpener.h"

class Prompter;
class QWidget;

// The Help menu's commands: the help page beside the program, the web site, the suggestion page,
// a mail to the support address and the About box. The addresses are read from config.ini at
// each command.
class HelpCommands : public QObject {
    Q_OBJECT
public:
    HelpCommands(const AppPaths& paths, Prompter& prompter, QWidget* owner,
                 UrlOpener opener = DesktopUrlOpener(), QObject* parent = nullptr);

    void openHelp();
    void openSuggestionPage();
    void openWebSite();
    void contactUs();
    void about();

private:
    AppPaths m_paths;
    Prompter& m_prompter;
    QWidget* m_owner;
    UrlOpener m_opener;
};
