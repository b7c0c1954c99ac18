#pragma once

#include <QObject>
#include <QString>
#include <functional>

#include "config/AppPaths.h"

class QAction;
class QActionGroup;
class QMenu;
class Prompter;

// The Language menu: one radio item per pack found on disk; choosing one stores the language
// with its pack's font in config.ini and re-applies the texts.
class LanguageMenu : public QObject {
    Q_OBJECT
public:
    struct Current {
        QString name;
        QString file;
    };

    LanguageMenu(const AppPaths& paths, Prompter& prompter, QMenu* menu, QObject* parent = nullptr);

    // Lists the packs into the menu; false (after the fixed message) when there is none.
    bool Build(const QString& currentLanguage);
    // The Language item's click.
    void SwitchLanguage(QAction* item);

    const Current& current() const { return m_current; }
    void setApplyTexts(std::function<void()> apply) { m_applyTexts = std::move(apply); }

private:
    AppPaths m_paths;
    Prompter& m_prompter;
    QMenu* m_menu;
    QActionGroup* m_group;
    Current m_current;
    std::function<void()> m_applyTexts;
};
