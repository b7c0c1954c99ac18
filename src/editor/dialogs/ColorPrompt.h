#pragma once

#include <QColor>
#include <optional>

class Prompter;
class QWidget;

// Asks for a colour in the standard colour dialog, run through the prompter; nullopt when
// cancelled. The dialog shows initial (white when invalid).
std::optional<QColor> PromptColor(Prompter& prompter, QWidget* owner, const QColor& initial);
