#pragma once

#include "editor/PageSetup.h"
#include "editor/dialogs/EditorDialog.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class Prompter;

// Paper, orientation and margins on one page; the header, the footer and the number of the
// first page on the other.
class PageSetupDialog : public EditorDialog {
    Q_OBJECT
public:
    // Fonts are chosen in a font dialog run through prompter.
    PageSetupDialog(const PageSetup& setup, Prompter& prompter, QWidget* parent);

    // The setup as the dialog shows it.
    PageSetup setup() const;

protected:
    void localize() override;

private:
    // The controls of a header or a footer line.
    struct LineControls {
        QGroupBox* box = nullptr;
        QLabel* textLabel = nullptr;
        QLineEdit* text = nullptr;
        QRadioButton* left = nullptr;
        QRadioButton* center = nullptr;
        QRadioButton* right = nullptr;
        QButtonGroup* alignment = nullptr;
        QCheckBox* onFirstPage = nullptr;
        QPushButton* fontButton = nullptr;
        std::optional<QFont> font;
    };

    QWidget* makePaperPage(const PageSetup& setup);
    QWidget* makeLinesPage(const PageSetup& setup);
    void makeLineControls(LineControls& line, const char* prefix, const PageSetup::PageLine& from);
    void chooseFont(LineControls& line);
    double marginMm(int side) const;
    static PageSetup::PageLine LineOf(const LineControls& line);
    static void LocalizeLine(const LineControls& line, const char* box, const char* textLabel,
                             const char* left, const char* center, const char* right,
                             const char* onFirstPage, const char* font);

    PageSetup m_setup;
    Prompter& m_prompter;
    QTabWidget* m_tabs = nullptr;
    QGroupBox* m_paperBox = nullptr;
    QLabel* m_sizeLabel = nullptr;
    QComboBox* m_paper = nullptr;
    QGroupBox* m_orientationBox = nullptr;
    QRadioButton* m_portrait = nullptr;
    QRadioButton* m_landscape = nullptr;
    QGroupBox* m_marginsBox = nullptr;
    QLabel* m_marginLabels[4] = {};
    QDoubleSpinBox* m_margins[4] = {};  // left, top, right, bottom
    double m_shownMargins[4] = {};      // as first shown, in the shown unit
    bool m_inches = false;              // margins shown in inches, else in millimetres
    QCheckBox* m_mirrorMargins = nullptr;
    LineControls m_header;
    LineControls m_footer;
    QGroupBox* m_numbersBox = nullptr;
    QLabel* m_startLabel = nullptr;
    QSpinBox* m_startFrom = nullptr;
    QLabel* m_codes = nullptr;
};
