#pragma once

#include <QColor>
#include <QObject>
#include <functional>
#include <optional>

class ActionRegistry;
class FormatBrush;
class QComboBox;
class QToolButton;
class QMainWindow;
class QTextEdit;
class QToolBar;
class QWidget;
class TextColorButton;

// The editor's three toolbars, bands of one bar the user can drag into another order: buttons
// bound to the registry's actions, in their fixed order and with their fixed object
// names (the packs key the buttons' captions and hints by them), and the font boxes.
class EditorToolBars final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(EditorToolBars)
public:
    // How the buttons reach editor commands that are not actions of their own.
    struct Commands {
        std::function<void(const class QColor&)> applyTextColor;
        std::function<QWidget*(QWidget* parent)> makeTableSizeChooser;
    };

    // The buttons the bars wire themselves, kept as they are made.
    struct KeptButtons {
        QToolButton* brush = nullptr;
        QToolButton* superscript = nullptr;
        QToolButton* subscript = nullptr;
        QToolButton* insertTable = nullptr;  // carries the table size chooser
    };

    // Makes the three empty bands on the top of bands, each on its own row.
    EditorToolBars(ActionRegistry& actions, QTextEdit& editor, QMainWindow& bands);

    // Adds the buttons; every action they show must be in the registry by now.
    void fill(const Commands& commands);
    // Fills the font box with the system's families and lets both boxes follow the caret.
    void listFontFamilies();
    // Brings the bar in line with the text at the caret (shift toggles, colour bar, boxes).
    void followCaret();

    QToolBar* general() const { return m_general; }
    QToolBar* format() const { return m_format; }
    QToolBar* table() const { return m_table; }
    QComboBox* styleBox() const { return m_styleBox; }

signals:
    // A typed face or size was refused (the system's beep sounded).
    void beeped();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QToolBar* addBand(QMainWindow& bands, const char* name);
    void addFontBoxes();
    void addTextColorButton(const Commands& commands);
    void attachTableSizeChooser(const Commands& commands);
    void wireOwnButtons();
    QFont caretFont() const;
    void beep();
    void applyFamily(bool giveFocusBack);
    void applySize(bool giveFocusBack);

    static constexpr int kLargestSize = 1638;

    ActionRegistry& m_actions;
    QTextEdit& m_editor;
    QToolBar* m_general = nullptr;
    QToolBar* m_format = nullptr;
    QToolBar* m_table = nullptr;
    QComboBox* m_styleBox = nullptr;
    QComboBox* m_fontNameBox = nullptr;
    QComboBox* m_fontSizeBox = nullptr;
    TextColorButton* m_textColor = nullptr;
    KeptButtons m_kept;
    FormatBrush* m_brush = nullptr;
    std::optional<QColor> m_pickedColor;  // the colour command's last choice
    bool m_updating = false;              // the bar is following the caret
};
