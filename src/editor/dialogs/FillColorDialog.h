#pragma once

#include <QColor>

#include "editor/dialogs/EditorDialog.h"

class Prompter;
class QButtonGroup;
class QComboBox;
class QLabel;
class QPushButton;

// A background colour and what it fills: the selected text, the paragraphs, the table cells or
// the whole table (the last two only when the caret is in a table). An invalid colour removes
// the fill.
class FillColorDialog final : public EditorDialog {
    Q_OBJECT
public:
    enum Target { Text, Paragraph, Cell, Table };

    FillColorDialog(const QColor& initial, bool inTable, Prompter& prompter, QWidget* parent);

    QColor color() const { return m_color; }
    Target target() const;
    void setColor(const QColor& color);

private:
    void localize() override;
    void chooseMoreColors();

    Prompter& m_prompter;
    QColor m_color;
    QLabel* m_prompt = nullptr;
    QButtonGroup* m_swatches = nullptr;
    QList<QColor> m_palette;
    QPushButton* m_noColor = nullptr;
    QPushButton* m_moreColors = nullptr;
    QLabel* m_applyToLabel = nullptr;
    QComboBox* m_applyTo = nullptr;
};
