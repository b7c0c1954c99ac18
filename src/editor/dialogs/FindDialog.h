#pragma once

#include "editor/TextFinder.h"
#include "editor/dialogs/EditorDialog.h"

class QCheckBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QVBoxLayout;

// Find: the text to look for and how. Find Next asks the owner to search while the dialog stays
// open; Close ends it.
class FindDialog : public EditorDialog {
    Q_OBJECT
public:
    FindDialog(QWidget* parent, const SearchQuery& initial);

    // The search as the dialog now shows it.
    virtual SearchQuery query() const;

signals:
    void findNextRequested();

protected:
    FindDialog(QWidget* parent, const char* objectName, const SearchQuery& initial);
    void localize() override;
    // Adds a labelled line edit in the next row of the fields; returns the edit.
    QLineEdit* addField(QLabel* label, const QString& objectName, const QString& initial);
    // Adds a button to the column of buttons, above Close.
    QPushButton* addButton(const QString& objectName);

private:
    void updateButtons();

    QGridLayout* m_fields;
    QVBoxLayout* m_buttons;
    QLabel* m_findLabel;
    QLineEdit* m_findText;
    QCheckBox* m_matchCase;
    QCheckBox* m_wholeWord;
    QGroupBox* m_direction;
    QRadioButton* m_up;
    QRadioButton* m_down;
    QPushButton* m_findNext;
    QPushButton* m_close;
};
