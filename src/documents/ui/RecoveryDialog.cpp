/*
 * Builds the window-modal dialog that offers what to do with kept unsaved changes. A label shows
 * the caption and the local keeping time, and four buttons each end the dialog with their Choice
 * value as the result code.
 */
#include "documents/ui/RecoveryDialog.h"

#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

#include "config/Translation.h"
#include "config/ui/ApplyConfiguredFont.h"

RecoveryDialog::RecoveryDialog(const QString& caption, const QDateTime& keptAt, bool canRestore,
                               QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("FrmRecover"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setWindowModality(Qt::WindowModal);
    ApplyConfiguredFont(this);
    setWindowTitle(ReadTranslation("FrmRecover.caption"));
    auto* text = new QLabel(this);
    text->setObjectName(QStringLiteral("lblText"));
    text->setWordWrap(true);
    // Plain text, so a caption holding markup is shown exactly as typed.
    text->setTextFormat(Qt::PlainText);
    text->setText(FormatTranslation(
        ReadTranslation("FrmRecover.lblText.caption"),
        {caption, QLocale().toString(keptAt.toLocalTime(), QLocale::ShortFormat)}));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text);
    // The layout must exist by now, because addChoice adds to layout(); the buttons appear below
    // the text in this order.
    addChoice("btnRestore", "FrmRecover.btnRestore.caption", Restore);
    addChoice("btnNewNode", "FrmRecover.btnNewNode.caption", NewNode);
    addChoice("btnDrop", "FrmRecover.btnDrop.caption", Drop);
    addChoice("btnLater", "FrmRecover.btnLater.caption", Later);
    auto* restore = findChild<QPushButton*>(QStringLiteral("btnRestore"));
    restore->setEnabled(canRestore);
    (canRestore ? restore : findChild<QPushButton*>(QStringLiteral("btnNewNode")))
        ->setDefault(true);
    setMinimumWidth(420);
}

void RecoveryDialog::addChoice(const char* objectName, const char* textKey, Choice choice) {
    auto* button = new QPushButton(ReadTranslation(textKey), this);
    button->setObjectName(QLatin1String(objectName));
    button->setAutoDefault(false);
    connect(button, &QPushButton::clicked, this, [this, choice] { done(choice); });
    layout()->addWidget(button);
}
