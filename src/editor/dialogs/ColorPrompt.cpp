#include "editor/dialogs/ColorPrompt.h"

#include <QColorDialog>

#include "config/ui/Prompter.h"

std::optional<QColor> PromptColor(Prompter& prompter, QWidget* owner, const QColor& initial) {
    QColorDialog dialog(initial.isValid() ? initial : QColor(Qt::white), owner);
    dialog.setObjectName(QStringLiteral("ColorDialog"));
    if (prompter.runDialog(dialog) != QDialog::Accepted)
        return std::nullopt;
    // The current colour is the one chosen; selectedColor() is only set by the dialog's own
    // accept button.
    const QColor chosen = dialog.currentColor();
    return chosen.isValid() ? std::optional<QColor>(chosen) : std::nullopt;
}
