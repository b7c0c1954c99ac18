#pragma once

#include <QFont>
#include <optional>

#include "editor/dialogs/EditorDialog.h"

class QCheckBox;
class QComboBox;
class QFontComboBox;
class QLabel;
class QLineEdit;
class QTableWidget;

// Picks one character: a font, a range of its characters (a Unicode block) shown as a grid,
// and the hexadecimal Unicode code of the chosen character, which may also be typed.
class SymbolDialog final : public EditorDialog {
    Q_OBJECT
public:
    explicit SymbolDialog(QWidget* parent);

    void setFontFamily(const QString& family);
    QString fontFamily() const;
    // The chosen character, or nullopt when the code field holds no valid code.
    std::optional<char32_t> character() const;

protected:
    void localize() override;

private:
    void fillRanges();
    void showRange();
    void chooseCell();
    void followCode();

    QLabel* m_fontLabel;
    QFontComboBox* m_font;
    QLabel* m_rangeLabel;
    QComboBox* m_range;
    QCheckBox* m_unicode;
    QTableWidget* m_grid;
    QLabel* m_codeLabel;
    QLineEdit* m_code;
    QLabel* m_chosen;
};
