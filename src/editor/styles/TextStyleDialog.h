#pragma once

#include "config/FontString.h"
#include "editor/dialogs/EditorDialog.h"

class Prompter;
class QLabel;
class QListWidget;
class QPushButton;

// The text styles dialog: adds (a name, then a font), edits the font of and deletes the named
// styles of config.ini. Every change is written at once; a name that cannot be a style's is
// refused with its reason and nothing is written.
class TextStyleDialog final : public EditorDialog {
    Q_OBJECT
public:
    TextStyleDialog(QWidget* parent, Prompter& prompter, const QString& configIni);

    void addStyle();
    void editStyle();
    void deleteStyle();

protected:
    void localize() override;

private:
    // Shows the font dialog from font; true when the user took a font, which font then holds.
    bool chooseFont(FontDesc& font);
    bool refuseName(const QString& name);
    // Tells that config.ini could not be written.
    void reportWriteFailure(const QString& reason);

    Prompter& m_prompter;
    QString m_configIni;
    FontDesc m_lastFont;  // what the font dialog showed last while this dialog is open
    QLabel* m_label;
    QListWidget* m_list;
    QPushButton* m_delete;
    QPushButton* m_add;
    QPushButton* m_edit;
    QPushButton* m_close;
};
