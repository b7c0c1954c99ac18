#pragma once

#include <QColor>
#include <QFont>
#include <QSet>
#include <QTextCharFormat>
#include <optional>

#include "editor/dialogs/EditorDialog.h"

class Prompter;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QFontComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class QTextEdit;

// The character dialog: face, size, style, colour and effects on one page, spacing, vertical
// offset and horizontal scaling on the other, with a sample. It starts from the selection's
// format; a property that differs over the selection shows undecided, and only what the user
// changes is handed back, so the rest of a mixed selection stays as it was.
class FontDialog final : public EditorDialog {
    Q_OBJECT
public:
    // current: the format of the selection's first run; mixed: the properties that differ over
    // the selection; documentFont: what properties the format leaves unset mean.
    FontDialog(QWidget* parent, Prompter& prompter, const QTextCharFormat& current,
               const QSet<int>& mixed, const QFont& documentFont);

    // The properties the user changed, to merge into the selection. A changed vertical offset
    // comes with a baseline offset for the size shown; offsetPoints() gives it per size.
    QTextCharFormat changes() const;
    // The vertical offset in points (up positive), when the user changed it.
    std::optional<double> offsetPoints() const;
    // A vertical offset in points as the baseline offset Qt takes (percent of the font size).
    static double OffsetPercent(double points, double fontSize);

protected:
    void localize() override;

private:
    QWidget* makeFontPage();
    QWidget* makeLayoutPage();
    QGroupBox* makeStyleBox();
    QGroupBox* makeEffectsBox();
    QGroupBox* makeSpacingBox();
    QGroupBox* makeOffsetBox();
    QGroupBox* makeScalingBox();
    QCheckBox* makeCheck(const char* objectName, int property, bool on);
    QRadioButton* makeRadio(const char* objectName, int property, bool on);
    void fillUnderlineKinds();
    void fillScripts();
    void presetLayout();
    void chooseColor();
    void showColor();
    // Notes that the user changed the property and shows the result.
    void touch(int property);
    void updateSample();
    double shownSize() const;
    double currentSize() const;

    Prompter& m_prompter;
    QTextCharFormat m_current;
    QSet<int> m_mixed;
    QFont m_font;  // the current format's font, unset parts from the document
    QSet<int> m_changed;
    QColor m_color;

    QTabWidget* m_pages = nullptr;
    QLabel* m_faceLabel = nullptr;
    QFontComboBox* m_face = nullptr;
    QLabel* m_sizeLabel = nullptr;
    QComboBox* m_size = nullptr;
    QLabel* m_scriptLabel = nullptr;
    QComboBox* m_script = nullptr;
    QGroupBox* m_styleBox = nullptr;
    QCheckBox* m_bold = nullptr;
    QCheckBox* m_italic = nullptr;
    QLabel* m_colorLabel = nullptr;
    QPushButton* m_colorButton = nullptr;
    QGroupBox* m_effectsBox = nullptr;
    QCheckBox* m_underline = nullptr;
    QComboBox* m_underlineKind = nullptr;
    QCheckBox* m_strikeout = nullptr;
    QCheckBox* m_overline = nullptr;
    QCheckBox* m_allCaps = nullptr;
    QGroupBox* m_spacingBox = nullptr;
    QLabel* m_spacingLabel = nullptr;
    QDoubleSpinBox* m_spacing = nullptr;
    QRadioButton* m_expanded = nullptr;
    QRadioButton* m_condensed = nullptr;
    QGroupBox* m_offsetBox = nullptr;
    QLabel* m_offsetLabel = nullptr;
    QDoubleSpinBox* m_offset = nullptr;
    QRadioButton* m_up = nullptr;
    QRadioButton* m_down = nullptr;
    QGroupBox* m_scalingBox = nullptr;
    QLabel* m_scalingLabel = nullptr;
    QSpinBox* m_scaling = nullptr;
    QGroupBox* m_sampleBox = nullptr;
    QTextEdit* m_sample = nullptr;
};
