#pragma once

#include <QSize>
#include <QTextCharFormat>

#include "editor/dialogs/EditorDialog.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QSpinBox;
class QTabWidget;

// The shown size and the vertical alignment of a picture in the text. Its bytes stay as they
// are; the default size is the picture's own.
class PicturePropertiesDialog final : public EditorDialog {
    Q_OBJECT
public:
    PicturePropertiesDialog(QWidget* parent, QSize naturalSize);

    void setShownSize(QSize size);
    QSize shownSize() const;
    // True when the picture is to be shown at its own size (no width and height of its own).
    bool usesNaturalSize() const;
    void setAlignment(QTextCharFormat::VerticalAlignment alignment);
    QTextCharFormat::VerticalAlignment alignment() const;

protected:
    void localize() override;

private:
    void keepAspect(bool widthChanged);

    QSize m_natural;
    QTabWidget* m_tabs;
    QWidget* m_page;
    QGroupBox* m_stretch;
    QLabel* m_widthLabel;
    QLabel* m_heightLabel;
    QSpinBox* m_width;
    QSpinBox* m_height;
    QPushButton* m_defaultSize;
    QGroupBox* m_alignGroup;
    QLabel* m_alignLabel;
    QComboBox* m_align;
};
