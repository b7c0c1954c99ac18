#pragma once

#include <QList>
#include <QPair>
#include <QString>

class QAction;
class QObject;
class QWidget;

// Applying translated texts to windows.
namespace Localizer {

// Main window rule: by component kind, caption from name + ".caption" (and hint from
// name + ".Hint" for buttons, ".hint" for status panes); an empty text keeps what is shown.
// Widgets marked with the property "statusPane" are status panes; "fixedText" ones are skipped.
void ApplyComponentTexts(QWidget* window);
// Actions: caption and hint from name + ".caption" / ".hint", set when the caption text is
// non-empty (the hint then even when empty).
void ApplyActionTexts(const QList<QAction*>& actions);

// Dialog rule: the configured font first, then every listed control gets its key's text
// unconditionally (an empty text blanks it).
void LocalizeDialog(QWidget* dialog, const QList<QPair<QObject*, QString>>& textsByKey);
void SetText(QObject* control, const QString& text);
// The key's text where the pack has one; otherwise the control keeps its built-in text, so a
// pack made before the key existed shows no blank.
void SetTextIfAny(QObject* control, const QString& key);

}  // namespace Localizer
