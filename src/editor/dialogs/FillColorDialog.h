#pragma once

#include <QColor>
#include <optional>

#include "editor/dialogs/EditorDialog.h"

class Prompter;
class QButtonGroup;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QPushButton;

// A background colour and what it fills: the selected text, the paragraphs, the table cells or
// the whole table (the last two only when the caret is in a table). An invalid colour removes
// the fill. For cells and tables the padding inside the cells may be set too.
class FillColorDialog final : public EditorDialog {
    Q_OBJECT
public:
    enum Target { Text, Paragraph, Cell, Table };

    FillColorDialog(const QColor& initial, bool inTable, Prompter& prompter, QWidget* parent);

    QColor color() const { return m_color; }
    Target target() const;
    void setColor(const QColor& color);
    // The cells' present padding, shown for the cell and table targets.
    void setPadding(double padding);
    // The padding chosen, when it was changed and the target is cells or the table.
    std::optional<double> changedPadding() const;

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
    QLabel* m_paddingLabel = nullptr;
    QDoubleSpinBox* m_padding = nullptr;
    double m_initialPadding = 0.0;
};
