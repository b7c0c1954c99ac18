#pragma once

#include <QObject>
#include <QString>

#include "config/AppPaths.h"

class QAction;
class QActionGroup;
class QMenu;
class Prompter;

// The Language menu: one radio item per pack found on disk; choosing one stores the language
// with its pack's font in config.ini and re-applies the texts.
class LanguageMenu final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LanguageMenu)
public:
    struct Current {
        QString name;
        QString file;
    };

    LanguageMenu(const AppPaths& paths, Prompter& prompter, QMenu* menu, QObject* parent = nullptr);

    // Lists the packs into the menu; false (after the fixed message) when there is none.
    // Creates config.ini when it is missing; when that fails the menu is built all the same and
    // the reason goes to settingsWriteFailure (when given and still empty).
    bool build(const QString& currentLanguage, QString* settingsWriteFailure = nullptr);
    // The Language item's click.
    void switchLanguage(QAction* item);

    const Current& current() const { return m_current; }

signals:
    // A pack was chosen (stored or not): the texts are to be applied again.
    void languageChosen();

private:
    AppPaths m_paths;
    Prompter& m_prompter;
    QMenu* m_menu;
    QActionGroup* m_group;
    Current m_current;
};
