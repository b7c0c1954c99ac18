#pragma once

#include <QObject>
#include <QString>

#include "config/AppPaths.h"

class Prompter;
class QActionGroup;
class QMenu;
class QWidget;
class SpellHighlighter;

// The spelling language submenu: one item per installed dictionary, named in its own language,
// the one in use ticked. A choice loads that dictionary and is kept in config.ini (SpellLanguage),
// whatever language pack is shown.
class SpellingLanguageMenu final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SpellingLanguageMenu)
public:
    // menu: the submenu to fill; window parents the box telling of a settings file that cannot
    // be written.
    SpellingLanguageMenu(QMenu& menu, SpellHighlighter& spelling, const AppPaths& paths,
                         Prompter& prompter, QWidget* window);

    // The item's text for a dictionary: "Deutsch (Deutschland)".
    static QString DisplayName(const QString& dictionary);

private:
    void fill();
    void choose(const QString& dictionary);

    QMenu& m_menu;
    SpellHighlighter& m_spelling;
    AppPaths m_paths;
    Prompter& m_prompter;
    QWidget* m_window;
    QActionGroup* m_group;
};
