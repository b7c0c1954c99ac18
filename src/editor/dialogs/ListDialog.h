#pragma once

#include <QTextListFormat>

#include "editor/dialogs/EditorDialog.h"

class QButtonGroup;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QSpinBox;
class QTabWidget;

// Bullets and numbering: a bullet or number style (or none, to end the list), the level, the
// text around the number and whether the numbering continues or starts again.
class ListDialog final : public EditorDialog {
    Q_OBJECT
public:
    // current: the caret's list format; a format without a style when it is in no list.
    ListDialog(const QTextListFormat& current, QWidget* parent);

    // The chosen format; its style is ListStyleUndefined when the paragraphs leave their list.
    QTextListFormat listFormat() const;
    bool removesList() const;
    // True when numbering starts again at the chosen number in a new list.
    bool restartsNumbering() const;

private:
    void localize() override;
    QWidget* makeBulletPage();
    QWidget* makeNumberPage();
    void addStyle(QGroupBox* box, int style, const char* name, const QString& sample);

    QTextListFormat m_current;
    QTabWidget* m_tabs = nullptr;
    QButtonGroup* m_style = nullptr;
    QRadioButton* m_noBullet = nullptr;
    QRadioButton* m_noNumber = nullptr;
    QGroupBox* m_bulletBox = nullptr;
    QGroupBox* m_numberBox = nullptr;
    QLabel* m_formatLabel = nullptr;
    QLineEdit* m_prefix = nullptr;
    QLineEdit* m_suffix = nullptr;
    QRadioButton* m_continue = nullptr;
    QRadioButton* m_restart = nullptr;
    QSpinBox* m_start = nullptr;
    QLabel* m_levelLabel = nullptr;
    QSpinBox* m_level = nullptr;
};
