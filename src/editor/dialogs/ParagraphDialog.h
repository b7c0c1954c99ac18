#pragma once

#include <QList>
#include <QTextBlockFormat>
#include <QTextOption>

#include "editor/dialogs/EditorDialog.h"

class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class QTabWidget;
class QTextEdit;

// The paragraph's alignment, indents, spacing, tab stops and pagination, preset from one
// paragraph's format. Measures are in points (document units).
class ParagraphDialog final : public EditorDialog {
    Q_OBJECT
public:
    ParagraphDialog(const QTextBlockFormat& format, QWidget* parent);

    // Only the properties the user changed, to merge into every selected paragraph.
    QTextBlockFormat changes() const;

private:
    enum FirstLine { FirstLineNone, FirstLineIndented, FirstLineHanging };

    void localize() override;
    QWidget* makeIndentsAndSpacing();
    QWidget* makeTabs();
    QWidget* makeTextFlow();
    void load(const QTextBlockFormat& format);
    // Every property the dialog governs, as the controls show it.
    QTextBlockFormat shown() const;
    void setTabStop();
    void clearTabStop();
    void clearAllTabStops();
    void listTabStops();
    void updatePreview();

    QTabWidget* m_tabs = nullptr;
    QGroupBox* m_alignmentBox = nullptr;
    QButtonGroup* m_alignment = nullptr;
    QGroupBox* m_indentsBox = nullptr;
    QLabel* m_leftLabel = nullptr;
    QLabel* m_rightLabel = nullptr;
    QLabel* m_firstLineLabel = nullptr;
    QLabel* m_firstLineByLabel = nullptr;
    QDoubleSpinBox* m_left = nullptr;
    QDoubleSpinBox* m_right = nullptr;
    QButtonGroup* m_firstLine = nullptr;
    QDoubleSpinBox* m_firstLineBy = nullptr;
    QGroupBox* m_spacingBox = nullptr;
    QLabel* m_beforeLabel = nullptr;
    QLabel* m_afterLabel = nullptr;
    QLabel* m_lineSpacingLabel = nullptr;
    QLabel* m_lineSpacingByLabel = nullptr;
    QDoubleSpinBox* m_before = nullptr;
    QDoubleSpinBox* m_after = nullptr;
    QComboBox* m_lineSpacing = nullptr;
    QDoubleSpinBox* m_lineSpacingBy = nullptr;
    QGroupBox* m_previewBox = nullptr;
    QTextEdit* m_preview = nullptr;

    QLabel* m_tabPositionLabel = nullptr;
    QDoubleSpinBox* m_tabPosition = nullptr;
    QListWidget* m_tabStopList = nullptr;
    QGroupBox* m_tabAlignmentBox = nullptr;
    QButtonGroup* m_tabAlignment = nullptr;
    QGroupBox* m_leaderBox = nullptr;
    QButtonGroup* m_leader = nullptr;
    QPushButton* m_setTab = nullptr;
    QPushButton* m_clearTab = nullptr;
    QPushButton* m_clearAllTabs = nullptr;
    QList<QTextOption::Tab> m_tabStops;
    QString m_leaders;  // one leader character per tab stop, a space for none

    QGroupBox* m_paginationBox = nullptr;
    QCheckBox* m_keepLinesTogether = nullptr;
    QCheckBox* m_keepWithNext = nullptr;

    QTextBlockFormat m_initial;
};
