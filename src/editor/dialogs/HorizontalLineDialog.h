#pragma once

#include "editor/dialogs/EditorDialog.h"

class QGroupBox;
class QLabel;
class QSpinBox;
class QTabWidget;

// The width of a horizontal line, in percent of the width of the text.
class HorizontalLineDialog final : public EditorDialog {
    Q_OBJECT
public:
    explicit HorizontalLineDialog(QWidget* parent);

    void setWidthPercent(int percent);
    int widthPercent() const;

protected:
    void localize() override;

private:
    QTabWidget* m_tabs;
    QGroupBox* m_group;
    QLabel* m_widthLabel;
    QSpinBox* m_width;
};
