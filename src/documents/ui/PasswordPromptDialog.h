#pragma once

#include <QDialog>

class QLineEdit;

// The password prompt: asks for the password of a protected node.
class PasswordPromptDialog : public QDialog {
    Q_OBJECT
public:
    explicit PasswordPromptDialog(QWidget* parent);

    QString password() const;

private:
    void localize();

    QLineEdit* m_passwordEdit;
};
