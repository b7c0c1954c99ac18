#pragma once

#include <QDialog>

class Prompter;
class QLineEdit;

// The new-password dialog: the password typed twice. OK always ends the dialog; only a
// non-empty password typed the same way twice sets the accepted mark.
class SetPasswordDialog : public QDialog {
    Q_OBJECT
public:
    SetPasswordDialog(Prompter& prompter, QWidget* parent);

    bool accepted() const { return m_accepted; }
    QString password() const;

    void accept() override;

private:
    void localize();
    void tellRefusal(const QString& text);

    Prompter& m_prompter;
    QLineEdit* m_passwordEdit;
    QLineEdit* m_confirmationEdit;
    bool m_accepted = false;
};
