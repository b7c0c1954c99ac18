#pragma once

#include <QColor>
#include <QTextFrameFormat>

#include "editor/dialogs/EditorDialog.h"

class Prompter;
class QButtonGroup;
class QDoubleSpinBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QTabWidget;
class QTextEdit;

// The border and the fill drawn around paragraphs: border type, colour and width, the padding
// inside the border, the offset outside it and the background colour. They become the format of
// the frame that holds the paragraphs.
class ParagraphBorderDialog final : public EditorDialog {
    Q_OBJECT
public:
    enum BorderType { NoBorder, Single, Double, Triple, ThickInside, ThickOutside };

    // format: the frame's present format, or a default one when the paragraphs have none.
    ParagraphBorderDialog(const QTextFrameFormat& format, Prompter& prompter, QWidget* parent);

    // The frame format chosen, marked as a paragraph border.
    QTextFrameFormat frameFormat() const;
    // True when neither a border nor a fill is chosen: the paragraphs need no frame.
    bool isEmpty() const;

    void setBorderColor(const QColor& color);
    void setFillColor(const QColor& color);

private:
    void localize() override;
    QWidget* makeBorderPage();
    QWidget* makeBackgroundPage();
    void chooseBorderColor();
    void chooseFillColor();
    void showColors();
    void updatePreview();

    Prompter& m_prompter;
    QTextFrameFormat m_base;
    QColor m_borderColor;
    QColor m_fillColor;
    QTabWidget* m_tabs = nullptr;
    QGroupBox* m_typeBox = nullptr;
    QButtonGroup* m_type = nullptr;
    QGroupBox* m_settingsBox = nullptr;
    QLabel* m_colorLabel = nullptr;
    QPushButton* m_colorButton = nullptr;
    QLabel* m_widthLabel = nullptr;
    QDoubleSpinBox* m_width = nullptr;
    QGroupBox* m_offsetsBox = nullptr;
    QLabel* m_paddingLabel = nullptr;
    QDoubleSpinBox* m_padding = nullptr;
    QLabel* m_offsetLabel = nullptr;
    QDoubleSpinBox* m_offset = nullptr;
    QGroupBox* m_fillBox = nullptr;
    QLabel* m_fillSwatch = nullptr;
    QPushButton* m_fillButton = nullptr;
    QPushButton* m_noFillButton = nullptr;
    QGroupBox* m_sampleBox = nullptr;
    QTextEdit* m_sample = nullptr;
};
