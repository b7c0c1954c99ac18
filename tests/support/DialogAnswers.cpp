/*
 * Pushes scripted replies onto the prompter's dialogs queue. Each callback fills the dialog's
 * named line edits or radio buttons and returns the dialog's result code.
 */
#include "support/DialogAnswers.h"

#include <QDialog>
#include <QLineEdit>
#include <QRadioButton>

#include "support/ScriptedPrompter.h"

void AnswerPassword(ScriptedPrompter& prompter, const std::optional<QString>& typed) {
    prompter.dialogs.enqueue([typed](QDialog& dialog) {
        // With no typed text the dialog is rejected untouched, as a cancel would leave it.
        if (!typed)
            return int(QDialog::Rejected);
        dialog.findChild<QLineEdit*>(QStringLiteral("edt1"))->setText(*typed);
        return int(QDialog::Accepted);
    });
}

void AnswerNewPassword(ScriptedPrompter& prompter, const QString& password) {
    prompter.dialogs.enqueue([password](QDialog& dialog) {
        dialog.findChild<QLineEdit*>(QStringLiteral("edt1"))->setText(password);
        dialog.findChild<QLineEdit*>(QStringLiteral("edt2"))->setText(password);
        // Calling accept() runs the dialog's own accept handling, and result() then reports the
        // outcome instead of assuming Accepted.
        dialog.accept();
        return dialog.result();
    });
}

void AnswerNewNode(ScriptedPrompter& prompter, const QString& caption, bool child) {
    prompter.dialogs.enqueue([caption, child](QDialog& dialog) {
        dialog.findChild<QLineEdit*>(QStringLiteral("edt1"))->setText(caption);
        dialog
            .findChild<QRadioButton*>(child ? QStringLiteral("rg1.item2")
                                            : QStringLiteral("rg1.item1"))
            ->setChecked(true);
        dialog.accept();
        return dialog.result();
    });
}
