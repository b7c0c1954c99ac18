#include "app/EditorToolBars.h"

#include <QAction>
#include <QToolBar>
#include <QToolButton>

#include "actions/ActionRegistry.h"

namespace {

struct Button {
    Action id;
    const char* objectName;
    const char* iconName;  // freedesktop icon name
};

constexpr Action kSeparator = Action(-1);

// A button that follows its action's enabled and checked states. It is not the action's
// widget (setDefaultAction), which would replace the button's own localized caption and hint
// with the action's whenever the action changes.
void addButton(QToolBar* bar, QAction* action, const Button& button) {
    auto* tool = new QToolButton(bar);
    tool->setObjectName(QLatin1String(button.objectName));
    const QIcon icon = QIcon::fromTheme(QLatin1String(button.iconName));
    tool->setIcon(icon);
    tool->setText(action->text().remove(QLatin1Char('&')).remove(QStringLiteral("...")));
    tool->setToolTip(tool->text());
    tool->setToolButtonStyle(icon.isNull() ? Qt::ToolButtonTextOnly : Qt::ToolButtonIconOnly);
    tool->setAutoRaise(true);
    tool->setCheckable(action->isCheckable());
    const auto follow = [tool, action] {
        tool->setEnabled(action->isEnabled());
        tool->setChecked(action->isChecked());
    };
    follow();
    QObject::connect(action, &QAction::changed, tool, follow);
    QObject::connect(tool, &QToolButton::clicked, action, [tool, action] {
        action->trigger();
        tool->setChecked(action->isChecked());
    });
    // The table drop-down keeps its designed texts: the packs have none for it.
    tool->setProperty("fixedText", action->objectName() == QLatin1String("ActInsertTable"));
    bar->addWidget(tool);
}

void fillBar(ActionRegistry& actions, QToolBar* bar, std::initializer_list<Button> buttons) {
    for (const Button& button : buttons) {
        if (button.id == kSeparator)
            bar->addSeparator();
        else if (actions.contains(button.id))
            addButton(bar, actions.get(button.id), button);
    }
}

}  // namespace

void EditorToolBars::fill(ActionRegistry& actions, QToolBar* general, QToolBar* format,
                          QToolBar* table) {
    const Button bar{kSeparator, "", ""};
    fillBar(actions, general,
            {{Action::NewNode, "btnNew", "document-new"},
             {Action::Save, "btnSave", "document-save"},
             bar,
             {Action::QuickPrint, "btnPrint", "document-print"},
             {Action::PrintPreview, "btnPrv", "document-print-preview"},
             bar,
             {Action::Cut, "btnCut", "edit-cut"},
             {Action::Copy, "btnCopy", "edit-copy"},
             {Action::Paste, "btnPaste", "edit-paste"},
             bar,
             {Action::Undo, "btnUndo", "edit-undo"},
             {Action::Redo, "btnRedo", "edit-redo"},
             bar,
             {Action::InsertHyperlink, "btnInHt", "insert-link"},
             {Action::InsertPicture, "btnInPic", "insert-image"},
             {Action::InsertTable, "btnInTable", "insert-table"}});
    format->addSeparator();
    fillBar(actions, format,
            {{Action::Bold, "btnActFontBold", "format-text-bold"},
             {Action::Italic, "btnActFontItalic", "format-text-italic"},
             {Action::Underline, "btnActFontUnderline", "format-text-underline"},
             bar,
             {Action::FontGrowOnePoint, "btnActFontGrowOnePoint", "format-font-size-more"},
             {Action::FontShrinkOnePoint, "btnActFontShrinkOnePoint", "format-font-size-less"},
             bar,
             {Action::FontDialog, "btnActFontEx", "preferences-desktop-font"},
             {Action::TextColor, "btnAfont", "format-text-color"},
             bar,
             {Action::AlignLeft, "btn9", "format-justify-left"},
             {Action::AlignCenter, "btn10", "format-justify-center"},
             {Action::AlignRight, "btn11", "format-justify-right"},
             {Action::AlignJustify, "btn12", "format-justify-fill"},
             bar,
             {Action::Bullets, "btnActParaBullets", "format-list-unordered"},
             {Action::Numbering, "btnActParaNumbering", "format-list-ordered"},
             bar,
             {Action::IndentDecrease, "btn15", "format-indent-less"},
             {Action::IndentIncrease, "btn16", "format-indent-more"}});
    fillBar(actions, table,
            {{Action::TableCellLeftBorder, "btnTableCellLeftBorder", ""},
             {Action::TableCellRightBorder, "btnTableCellRightBorder", ""},
             {Action::TableCellTopBorder, "btnTableCellTopBorder", ""},
             {Action::TableCellBottomBorder, "btnTableCellBottomBorder", ""},
             {Action::TableCellAllBorders, "btnTableCellAllBorders", ""},
             {Action::TableCellNoBorders, "btnTableCellNoBorders", ""},
             bar,
             {Action::TableInsertRowsBelow, "btnTableInsertRowsBelow", ""},
             {Action::TableInsertRowsAbove, "btnTableInsertRowsAbove", ""},
             {Action::TableInsertColumnLeft, "btnTableInsertColLeft", ""},
             {Action::TableInsertColumnRight, "btnTableInsertColRight", ""},
             bar,
             {Action::TableDeleteColumns, "btnTableDeleteCols", ""},
             {Action::TableDeleteRows, "btnTableDeleteRows", ""},
             {Action::TableDeleteTable, "btnTableDeleteTable", ""},
             bar,
             {Action::TableMergeCells, "btnTableMergeCells", ""},
             {Action::TableSplitCells, "btnTableSplitCells", ""}});
}
