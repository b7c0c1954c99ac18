/*
 * Builds the editor's three toolbars from three static tables and keeps their widgets in step with
 * the registry's actions and with the text at the caret. The constructor only makes the empty
 * bands. fill() walks each table in order, turning every entry into a separator, a button that
 * follows an action, a button of the bar's own stored in m_kept, the font boxes or the colour
 * button. Only after that does it hang the table size chooser on the kept insert-table button and
 * wire the kept toggles. listFontFamilies() then fills the face box and connects the editor's
 * caret signals to followCaret(), which writes the caret's format back into the bar with
 * m_updating set, so the boxes' apply handlers do nothing while it runs.
 */
#include "app/EditorToolBars.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QScopeGuard>
#include <QScrollBar>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>
#include <QWidgetAction>
#include <memory>

#include "actions/ActionRegistry.h"
#include "editor/EditorFormatter.h"
#include "editor/FormatBrush.h"
#include "editor/TextShift.h"
#include "widgets/TextColorButton.h"

namespace {

// Tells fill() what to make of a table entry. Separator, FontBoxes and TextColor entries use no
// other field of the entry.
enum class Kind {
    Command,      // follows its action
    Placeholder,  // its command is still to come: disabled
    Own,          // a toggle of the bar's own, kept and wired in fill()
    Hidden,       // follows its action, never shown
    Separator,
    FontBoxes,
    TextColor,
};

// One table entry. fill() reads id only for Command and Hidden entries. checkable reaches the
// button through makeToolButton, but follow() then replaces it with the action's own checkability.
struct Button {
    Kind kind;
    const char* objectName = "";
    const char* iconName = "";  // freedesktop icon name, from the bundled theme
    Action id = Action::NewNode;
    bool checkable = false;
    // The KeptButtons field that fill() stores the made button in; null means the button is not
    // stored. Own entries must set it, because fill() writes through it without a check.
    QToolButton* EditorToolBars::KeptButtons::*keptAs = nullptr;  // a button wired by the bars
};

using KeptButtons = EditorToolBars::KeptButtons;

// keptAs is given only where the bars need the button later, as for the insert-table button that
// carries the size chooser.
constexpr Button command(Action id, const char* objectName, const char* iconName,
                         QToolButton* KeptButtons::*keptAs = nullptr) {
    return {Kind::Command, objectName, iconName, id, false, keptAs};
}
constexpr Button placeholder(const char* objectName, const char* iconName, bool checkable) {
    return {Kind::Placeholder, objectName, iconName, Action::NewNode, checkable};
}
constexpr Button own(const char* objectName, const char* iconName,
                     QToolButton* KeptButtons::*keptAs) {
    return {Kind::Own, objectName, iconName, Action::NewNode, true, keptAs};
}
// A separator entry: only the kind is set, and the names stay empty.
constexpr Button kBar{Kind::Separator};

// Buttons appear on the band left to right in table order. wireOwnButtons needs the brush,
// superscript and subscript entries kept, and attachTableSizeChooser needs insertTable kept, so
// those keptAs pointers must stay in these tables.
constexpr Button kGeneral[] = {
    command(Action::NewNode, "btnNew", "document-new"),
    command(Action::Open, "btnOpen", "document-open"),
    command(Action::Save, "btnSave", "document-save"),
    kBar,
    command(Action::QuickPrint, "btnPrint", "document-print"),
    command(Action::PrintPreview, "btnPrv", "document-print-preview"),
    kBar,
    command(Action::Cut, "btnCut", "edit-cut"),
    command(Action::Copy, "btnCopy", "edit-copy"),
    command(Action::Paste, "btnPaste", "edit-paste"),
    own("btnBrush", "draw-brush", &KeptButtons::brush),
    kBar,
    command(Action::Undo, "btnUndo", "edit-undo"),
    command(Action::Redo, "btnRedo", "edit-redo"),
    kBar,
    command(Action::InsertHyperlink, "btnInHt", "insert-link"),
    command(Action::InsertPicture, "btnInPic", "insert-image"),
    command(Action::InsertTable, "btnInTable", "insert-table", &KeptButtons::insertTable),
};

// The font boxes open the format band. The text colour entry gets its own widget from
// addTextColorButton. The background colour button is made and follows its action, but its toolbar
// action is hidden.
constexpr Button kFormat[] = {
    {Kind::FontBoxes},
    kBar,
    command(Action::Bold, "btnActFontBold", "format-text-bold"),
    command(Action::Italic, "btnActFontItalic", "format-text-italic"),
    command(Action::Underline, "btnActFontUnderline", "format-text-underline"),
    kBar,
    command(Action::FontGrowOnePoint, "btnActFontGrowOnePoint", "format-font-size-more"),
    command(Action::FontShrinkOnePoint, "btnActFontShrinkOnePoint", "format-font-size-less"),
    kBar,
    command(Action::FontDialog, "btnActFontEx", "font"),
    {Kind::TextColor, "btnAfont", "format-text-color", Action::TextColor},
    {Kind::Hidden, "btnActFontBackColor", "draw-highlight", Action::TextBackColor},
    kBar,
    command(Action::AlignLeft, "btn9", "format-justify-left"),
    command(Action::AlignCenter, "btn10", "format-justify-center"),
    command(Action::AlignRight, "btn11", "format-justify-right"),
    command(Action::AlignJustify, "btn12", "format-justify-fill"),
    kBar,
    command(Action::Bullets, "btnActParaBullets", "format-list-unordered"),
    command(Action::Numbering, "btnActParaNumbering", "format-list-ordered"),
    kBar,
    command(Action::IndentDecrease, "btn15", "format-indent-less"),
    command(Action::IndentIncrease, "btn16", "format-indent-more"),
    kBar,
    own("btnUpSp", "format-text-superscript", &KeptButtons::superscript),
    own("btnDownSP", "format-text-subscript", &KeptButtons::subscript),
};

// Every table band entry is a command that follows its action; this band starts hidden.
constexpr Button kTable[] = {
    command(Action::TableCellLeftBorder, "btnTableCellLeftBorder", "format-border-set-left"),
    command(Action::TableCellRightBorder, "btnTableCellRightBorder", "format-border-set-right"),
    command(Action::TableCellTopBorder, "btnTableCellTopBorder", "format-border-set-top"),
    command(Action::TableCellBottomBorder, "btnTableCellBottomBorder", "format-border-set-bottom"),
    command(Action::TableCellAllBorders, "btnTableCellAllBorders", "format-border-set-all"),
    command(Action::TableCellNoBorders, "btnTableCellNoBorders", "format-border-set-none"),
    kBar,
    command(Action::TableInsertRowsBelow, "btnTableInsertRowsBelow", "edit-table-insert-row-below"),
    command(Action::TableInsertRowsAbove, "btnTableInsertRowsAbove", "edit-table-insert-row-above"),
    command(Action::TableInsertColumnLeft, "btnTableInsertColLeft",
            "edit-table-insert-column-left"),
    command(Action::TableInsertColumnRight, "btnTableInsertColRight",
            "edit-table-insert-column-right"),
    kBar,
    command(Action::TableDeleteColumns, "btnTableDeleteCols", "edit-table-delete-column"),
    command(Action::TableDeleteRows, "btnTableDeleteRows", "edit-table-delete-row"),
    command(Action::TableDeleteTable, "btnTableDeleteTable", "edit-table-delete"),
    kBar,
    command(Action::TableMergeCells, "btnTableMergeCells", "edit-table-cell-merge"),
    command(Action::TableSplitCells, "btnTableSplitCells", "edit-table-cell-split"),
};

// Makes a bare icon button parented to the bar; fill() adds it to the bar with addWidget.
QToolButton* makeToolButton(QToolBar* bar, const Button& button) {
    auto* tool = new QToolButton(bar);
    tool->setObjectName(QLatin1String(button.objectName));
    tool->setIcon(QIcon::fromTheme(QLatin1String(button.iconName)));
    // Icons only: the hint carries the text.
    tool->setToolButtonStyle(Qt::ToolButtonIconOnly);
    tool->setAutoRaise(true);
    tool->setCheckable(button.checkable);
    return tool;
}

// A button that follows its action's enabled and checked states. It is not the action's
// widget (setDefaultAction), which would replace the button's own localized caption and hint
// with the action's whenever the action changes.
void follow(QToolButton* tool, QAction* action) {
    // The menus show the command with the button's picture.
    if (action->icon().isNull())
        action->setIcon(tool->icon());
    // For example, an action text of "&Print..." gives the caption "Print", which also becomes the
    // tool tip.
    tool->setText(action->text().remove(QLatin1Char('&')).remove(QStringLiteral("...")));
    tool->setToolTip(tool->text());
    // The action decides checkability, overriding the entry's checkable flag.
    tool->setCheckable(action->isCheckable());
    const auto show = [tool, action] {
        tool->setEnabled(action->isEnabled());
        tool->setChecked(action->isChecked());
    };
    show();
    // show runs once now and again on every change of the action; with the tool as context, the
    // connection ends when the button is destroyed.
    QObject::connect(action, &QAction::changed, tool, show);
    // A checkable button has already toggled itself when clicked is emitted. QAction::trigger does
    // nothing on a disabled action, so copying the action's state back keeps the two equal even
    // when the trigger changed nothing.
    QObject::connect(tool, &QToolButton::clicked, action, [tool, action] {
        action->trigger();
        tool->setChecked(action->isChecked());
    });
}

}  // namespace

// Parented to the main window, so the bars object is destroyed with it.
EditorToolBars::EditorToolBars(ActionRegistry& actions, QTextEdit& editor, QMainWindow& bands)
    : QObject(&bands), m_actions(actions), m_editor(editor) {
    m_general = addBand(bands, "tbGeneral");
    // Each break puts the next band on a row of its own.
    bands.addToolBarBreak();
    m_format = addBand(bands, "tbFormat");
    bands.addToolBarBreak();
    m_table = addBand(bands, "tbTable");
    // prepareShownWindow in the main window later shows the table band when its View action is
    // checked.
    m_table->hide();
}

QToolBar* EditorToolBars::addBand(QMainWindow& bands, const char* name) {
    auto* bar = new QToolBar(&bands);
    bar->setObjectName(QLatin1String(name));
    // Icons are 16 pixels and every band is at least 29 pixels high.
    bar->setIconSize(QSize(16, 16));
    bar->setMinimumHeight(29);
    // Bands can only sit at the top and cannot float loose.
    bar->setAllowedAreas(Qt::TopToolBarArea);
    bar->setFloatable(false);
    bands.addToolBar(Qt::TopToolBarArea, bar);
    return bar;
}

void EditorToolBars::fill(const Commands& commands) {
    // Walks count entries from buttons and adds each to bar in table order.
    const auto fillBand = [&](QToolBar* bar, const Button* buttons, int count) {
        for (const Button* b = buttons; b != buttons + count; ++b) {
            switch (b->kind) {
                case Kind::Separator:
                    bar->addSeparator();
                    break;
                case Kind::FontBoxes:
                    addFontBoxes();
                    break;
                case Kind::TextColor:
                    addTextColorButton(commands);
                    break;
                case Kind::Placeholder:
                    // addWidget returns the toolbar's action for the widget, and disabling it
                    // disables the button.
                    bar->addWidget(makeToolButton(bar, *b))->setEnabled(false);
                    break;
                case Kind::Own:
                    // Stores the button in the KeptButtons field named by the pointer-to-member,
                    // so later wiring can find it.
                    m_kept.*b->keptAs = makeToolButton(bar, *b);
                    bar->addWidget(m_kept.*b->keptAs);
                    break;
                case Kind::Command:
                case Kind::Hidden: {
                    QToolButton* tool = makeToolButton(bar, *b);
                    follow(tool, m_actions.get(b->id));
                    // A widget on a toolbar is shown or hidden through the action addWidget
                    // returns. A Hidden entry still follows its action; only its visibility
                    // differs.
                    bar->addWidget(tool)->setVisible(b->kind == Kind::Command);
                    if (b->keptAs)
                        m_kept.*b->keptAs = tool;
                    break;
                }
            }
        }
    };
    fillBand(m_general, kGeneral, int(std::size(kGeneral)));
    fillBand(m_format, kFormat, int(std::size(kFormat)));
    fillBand(m_table, kTable, int(std::size(kTable)));
    // These two run after all bands are filled: the chooser needs m_kept.insertTable from
    // kGeneral, and wireOwnButtons needs the brush and the shift toggles from kGeneral and
    // kFormat.
    attachTableSizeChooser(commands);
    wireOwnButtons();
}

// The brush and the two shift toggles: behaviour of the editor, shown here.
void EditorToolBars::wireOwnButtons() {
    // The format brush works on the editor this object was given.
    m_brush = new FormatBrush(m_editor);
    connect(m_kept.brush, &QToolButton::clicked, this, [this] {
        // After loading, the button's check mark shows whether the brush holds a format, not the
        // toggle the click made.
        m_brush->load();
        m_kept.brush->setChecked(m_brush->loaded());
    });
    // Later changes of the brush's loaded state keep the check mark in step.
    connect(m_brush, &FormatBrush::loadedChanged, m_kept.brush, &QToolButton::setChecked);
    // Wires one shift toggle: checked applies the raised alignment it is given, unchecked applies
    // AlignNormal.
    const auto shift = [this](QToolButton* button, QTextCharFormat::VerticalAlignment raised) {
        connect(button, &QToolButton::clicked, this, [this, button, raised] {
            TextShift::Apply(m_editor, button->isChecked() ? raised : QTextCharFormat::AlignNormal);
            // Re-reading the caret keeps the pair exclusive. For example, with superscript
            // checked, a click on subscript applies AlignSubScript, and followCaret then clears
            // the superscript mark.
            followCaret();
        });
    };
    shift(m_kept.superscript, QTextCharFormat::AlignSuperScript);
    shift(m_kept.subscript, QTextCharFormat::AlignSubScript);
}

void EditorToolBars::addFontBoxes() {
    m_styleBox = new QComboBox(m_format);
    m_styleBox->setObjectName(QStringLiteral("cbbstyle"));
    m_styleBox->setEnabled(false);  // until the text styles are there
    m_fontNameBox = new QComboBox(m_format);
    m_fontNameBox->setObjectName(QStringLiteral("cmbfont"));
    m_fontSizeBox = new QComboBox(m_format);
    m_fontSizeBox->setObjectName(QStringLiteral("cmbFontSize"));
    // Sixteen preset sizes; any other whole size can be typed.
    for (int size : {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72})
        m_fontSizeBox->addItem(QString::number(size));
    // Fixed widths, not the longest entry's, so a long family name never pushes the band's
    // buttons out of sight; the lists open as wide as their entries.
    const std::pair<QComboBox*, int> widths[] = {
        {m_styleBox, 80}, {m_fontNameBox, 112}, {m_fontSizeBox, 42}};
    for (const auto& [box, width] : widths) {
        box->setFixedWidth(width);
        m_format->addWidget(box);
    }
    // Both boxes take typed text; Enter and leaving the box apply it, a pick from the list at
    // once. Nothing typed is ever added to the lists.
    for (QComboBox* box : {m_fontNameBox, m_fontSizeBox}) {
        box->setEditable(true);
        box->setInsertPolicy(QComboBox::NoInsert);
        // The filter sits on the line edits, because they, not the combo boxes, receive the keys
        // and the focus.
        box->lineEdit()->installEventFilter(this);
    }
    // The editable box has a completer; case-insensitive matching lets "ari" offer "Arial".
    m_fontNameBox->completer()->setCaseSensitivity(Qt::CaseInsensitive);
    // A pick from the list applies at once and hands the focus back to the editor.
    connect(m_fontNameBox, &QComboBox::textActivated, this, [this] { applyFamily(true); });
    connect(m_fontSizeBox, &QComboBox::textActivated, this, [this] { applySize(true); });
}

bool EditorToolBars::eventFilter(QObject* watched, QEvent* event) {
    const bool nameBox = watched == m_fontNameBox->lineEdit();
    if (!nameBox && watched != m_fontSizeBox->lineEdit())
        return QObject::eventFilter(watched, event);
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Enter is applied here and consumed, so the box's own Enter handling never runs as well.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            nameBox ? applyFamily(true) : applySize(true);
            return true;
        }
    } else if (event->type() == QEvent::FocusOut) {
        // Leaving the box applies without taking the focus back, since the focus is already going
        // elsewhere.
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        // The list opening takes the focus from the box without leaving it.
        if (reason != Qt::PopupFocusReason)
            nameBox ? applyFamily(false) : applySize(false);
    }
    return QObject::eventFilter(watched, event);
}

void EditorToolBars::addTextColorButton(const Commands& commands) {
    m_textColor =
        new TextColorButton(QIcon::fromTheme(QStringLiteral("format-text-color")), m_format);
    m_textColor->setObjectName(QStringLiteral("btnAfont"));
    QAction* choose = m_actions.get(Action::TextColor);
    // The tool tip is the colour action's text without its mnemonic marks.
    m_textColor->setToolTip(choose->text().remove(QLatin1Char('&')));
    auto* menu = new QMenu(m_textColor);
    // The button's menu holds only the colour command, so the arrow opens it.
    menu->addAction(choose);
    m_textColor->setMenu(menu);
    // The button is enabled only while the colour action is.
    const auto follow = [this, choose] { m_textColor->setEnabled(choose->isEnabled()); };
    follow();
    connect(choose, &QAction::changed, m_textColor, follow);
    // A colour applied from the button's main part goes to the editor through Commands.
    connect(m_textColor, &TextColorButton::colorApplied, this, commands.applyTextColor);
    // After a choice made from the arrow the bar shows the colour chosen; a cancelled choice
    // leaves the document, and so the bar, as it was.
    auto undoStepsBefore = std::make_shared<int>(-1);
    connect(menu, &QMenu::aboutToShow, m_textColor, [this, undoStepsBefore] {
        *undoStepsBefore = m_editor.document()->availableUndoSteps();
    });
    connect(choose, &QAction::triggered, m_textColor, [this, undoStepsBefore] {
        const bool chosen =
            *undoStepsBefore >= 0 && m_editor.document()->availableUndoSteps() > *undoStepsBefore;
        *undoStepsBefore = -1;
        // The bar takes the caret's colour only when its format has a foreground brush.
        const QBrush shown = m_editor.currentCharFormat().foreground();
        if (chosen && shown.style() != Qt::NoBrush) {
            m_pickedColor = shown.color();
            m_textColor->setColor(shown.color());
        }
    });
    m_format->addWidget(m_textColor);
}

void EditorToolBars::attachTableSizeChooser(const Commands& commands) {
    QToolButton* button = m_kept.insertTable;
    auto* menu = new QMenu(button);
    menu->setObjectName(QStringLiteral("pmTbDD"));
    auto* grid = new QWidgetAction(menu);
    // The chooser widget comes from Commands and sits in the menu through a QWidgetAction.
    grid->setDefaultWidget(commands.makeTableSizeChooser(menu));
    menu->addAction(grid);
    button->setMenu(menu);
    // In this mode the button's main part still clicks, following the InsertTable action, and only
    // the arrow opens the grid.
    button->setPopupMode(QToolButton::MenuButtonPopup);
    // The table drop-down keeps its built-in texts: the packs have none for it.
    button->setProperty("fixedText", true);
}

void EditorToolBars::listFontFamilies() {
    m_fontNameBox->addItems(QFontDatabase::families());
    QAbstractItemView* list = m_fontNameBox->view();
    // The list opens as wide as its widest family plus the scroll bar, while the box keeps its
    // fixed width.
    list->setMinimumWidth(list->sizeHintForColumn(0) +
                          list->verticalScrollBar()->sizeHint().width());
    // Both a format change and a caret move bring the bar in line.
    connect(&m_editor, &QTextEdit::currentCharFormatChanged, this, &EditorToolBars::followCaret);
    connect(&m_editor, &QTextEdit::cursorPositionChanged, this, &EditorToolBars::followCaret);
    // The first sync, so the boxes show the caret's font before any move.
    followCaret();
}

// The bar shows the text at the caret: its shift, its face and size, the colour the colour
// command gives next. The boxes' own handlers apply nothing meanwhile.
void EditorToolBars::followCaret() {
    // The shift toggles exist only after fill().
    if (m_kept.superscript) {
        const QTextCharFormat::VerticalAlignment shift = TextShift::AtCaret(m_editor);
        m_kept.subscript->setChecked(shift == QTextCharFormat::AlignSubScript);
        m_kept.superscript->setChecked(shift == QTextCharFormat::AlignSuperScript);
    }
    // The colour bar shows the last colour chosen, or the window text colour before any choice.
    m_textColor->setColor(
        m_pickedColor.value_or(m_textColor->palette().color(QPalette::WindowText)));
    m_updating = true;
    // The guard clears m_updating on every way out of this method.
    const auto clearMark = qScopeGuard([this] { m_updating = false; });
    const QFont font = caretFont();
    // The first listed family, or family() when the list is empty.
    const QString family = font.families().value(0, font.family());
    // A face that is not installed is still named, so the box never claims another one.
    int index = m_fontNameBox->findText(family);
    // A face missing from the list is appended and selected; for example, a document using an
    // uninstalled face adds that name at the end.
    if (index < 0) {
        m_fontNameBox->addItem(family);
        index = m_fontNameBox->count() - 1;
    }
    m_fontNameBox->setCurrentIndex(index);
    applyFamily(false);
    // The caret's point size as text; for example, 10.5 shows as "10.5".
    m_fontSizeBox->setCurrentText(QString::number(font.pointSizeF()));
}

QFont EditorToolBars::caretFont() const {
    // resolve fills every property the character format leaves unset from the document's default
    // font.
    return m_editor.currentCharFormat().font().resolve(m_editor.document()->defaultFont());
}

void EditorToolBars::beep() {
    // The signal lets others react to the refusal as well.
    QApplication::beep();
    emit beeped();
}

// The typed or picked face: an installed one (in any letter case) is applied and its entry
// chosen; any other beeps and changes nothing.
void EditorToolBars::applyFamily(bool giveFocusBack) {
    // While followCaret writes the boxes, nothing is applied to the document.
    if (m_updating)
        return;
    // MatchFixedString compares the whole text without regard to letter case, so "arial" finds the
    // entry "Arial".
    const int index = m_fontNameBox->findText(m_fontNameBox->currentText(), Qt::MatchFixedString);
    if (index < 0) {
        beep();
    } else {
        // The box then shows the installed spelling of the name.
        m_fontNameBox->setCurrentIndex(index);
        const QString family = m_fontNameBox->itemText(index);
        // Leaving the box unchanged is no edit of the document.
        if (family != caretFont().families().value(0, caretFont().family()) &&
            !m_editor.isReadOnly()) {
            QTextCharFormat format;
            format.setFontFamilies({family});
            EditorFormatter(m_editor).mergeCharFormat(format);
        }
    }
    // Enter and picks from the list pass true; focus loss passes false.
    if (giveFocusBack)
        m_editor.setFocus();
}

// The typed or picked size in whole points; anything else beeps and changes nothing.
void EditorToolBars::applySize(bool giveFocusBack) {
    if (m_updating)
        return;
    bool ok = false;
    // Only whole decimal numbers pass: " 14 " gives 14, while "12.5" fails.
    const int points = m_fontSizeBox->currentText().trimmed().toInt(&ok, 10);
    // Accepted sizes run from 1 to kLargestSize; for example, 0 or 2000 only beeps.
    if (!ok || points <= 0 || points > kLargestSize) {
        beep();
    } else if (points != caretFont().pointSizeF() && !m_editor.isReadOnly()) {
        QTextCharFormat format;
        format.setFontPointSize(points);
        EditorFormatter(m_editor).mergeCharFormat(format);
    }
    if (giveFocusBack)
        m_editor.setFocus();
}
