#pragma once

#include <QDialog>

class QDialogButtonBox;

// Base of the editor's dialogs: each shows in the configured window font and takes every text
// from the language pack (an empty text blanks its control), when made and at every showing, so
// a language switch shows at once. Subclasses set their texts in localize().
class EditorDialog : public QDialog {
    Q_OBJECT
public:
    explicit EditorDialog(QWidget* parent, const char* objectName);

    // The text of a translation key.
    static QString Text(const char* key);

protected:
    virtual void localize() = 0;
    // Applies the font and the texts; subclasses call it at the end of their constructor.
    void refreshTexts();
    // OK and Cancel (keys btn_OK, btn_Cancel), accepting and rejecting the dialog.
    QDialogButtonBox* makeOkCancelButtons();
    void showEvent(QShowEvent* event) override;

private:
    QDialogButtonBox* m_buttons = nullptr;
};
