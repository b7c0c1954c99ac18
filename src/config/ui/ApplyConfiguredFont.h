#pragma once

class QWidget;

// Gives the window the configured face name and point size (DFont, DFontSize).
void ApplyConfiguredFont(QWidget* window);
