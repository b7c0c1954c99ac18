/*
 * Paragraph commands. Each action the constructor registers calls a handler that builds a partial
 * block, character, frame or table format. The handler applies that format through
 * EditorFormatter, the ParagraphBorderFrame helpers or the table itself, and most handlers then
 * call updateStates. updateStates reads the caret's paragraph to check one alignment action and at
 * most one spacing action, and it enables the actions. Decrease Indent is enabled only when
 * canDecreaseIndent finds something to take back. List items are indented through ParagraphLists;
 * other paragraphs are indented by their left margin, in kIndentStep units. The dialog handlers
 * change nothing unless the dialog is accepted.
 */
#include "editor/actions/ParagraphActions.h"

#include <QAction>
#include <QActionGroup>
#include <QStyle>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>
#include <cmath>

#include "config/ui/Prompter.h"
#include "editor/EditorFormatter.h"
#include "editor/RichTextEditor.h"
#include "editor/actions/ParagraphBorderFrame.h"
#include "editor/actions/ParagraphLists.h"
#include "editor/dialogs/ColorPrompt.h"
#include "editor/dialogs/FillColorDialog.h"
#include "editor/dialogs/ParagraphBorderDialog.h"
#include "editor/dialogs/ParagraphDialog.h"

namespace {

// Tolerance when comparing margins with whole indent steps.
constexpr double kEpsilon = 1e-6;

// An invalid colour gives an empty brush, so the Text and Paragraph fill targets remove the
// background when the dialog returns no colour.
QBrush fillBrush(const QColor& color) {
    return color.isValid() ? QBrush(color) : QBrush(Qt::NoBrush);
}

bool hasLineHeight(const QTextBlockFormat& format, double percent) {
    if (format.lineHeightType() == QTextBlockFormat::SingleHeight)
        return percent == 100.0;
    return format.lineHeightType() == QTextBlockFormat::ProportionalHeight &&
           qFuzzyCompare(format.lineHeight(), percent);
}

}  // namespace

// Registers each command with its label, its shortcut (an empty sequence for none) and its
// handler. It then puts the four alignments and the three spacings into exclusive groups, which
// also makes them checkable.
ParagraphActions::ParagraphActions(const EditorActionContext& context, QObject* parent)
    : EditorActionGroup(context, parent) {
    add(Action::AlignLeft, tr("Align &Left"), QKeySequence(Qt::CTRL | Qt::Key_L),
        &ParagraphActions::alignLeft);
    add(Action::AlignCenter, tr("&Center"), {}, &ParagraphActions::alignCenter);
    add(Action::AlignRight, tr("Align &Right"), QKeySequence(Qt::CTRL | Qt::Key_R),
        &ParagraphActions::alignRight);
    add(Action::AlignJustify, tr("&Justify"), QKeySequence(Qt::CTRL | Qt::Key_J),
        &ParagraphActions::alignJustify);
    add(Action::IndentIncrease, tr("&Increase Indent"), {}, &ParagraphActions::increaseIndent);
    add(Action::IndentDecrease, tr("&Decrease Indent"), {}, &ParagraphActions::decreaseIndent);
    add(Action::LineSpacing100, tr("Single Line Spacing"), QKeySequence(Qt::CTRL | Qt::Key_1),
        &ParagraphActions::singleSpacing);
    add(Action::LineSpacing150, tr("1.5 Line Spacing"), QKeySequence(Qt::CTRL | Qt::Key_5),
        &ParagraphActions::oneAndHalfSpacing);
    add(Action::LineSpacing200, tr("Double Line Spacing"), QKeySequence(Qt::CTRL | Qt::Key_2),
        &ParagraphActions::doubleSpacing);
    add(Action::ParagraphDialog, tr("Pa&ragraph..."), {}, &ParagraphActions::editParagraph);
    add(Action::ParagraphBorders, tr("Paragraph B&orders and Background..."), {},
        &ParagraphActions::editBorders);
    add(Action::ParagraphColor, tr("Paragraph Back&ground Color..."), {},
        &ParagraphActions::chooseParagraphColor);
    add(Action::FillColor, tr("F&ill Color..."), {}, &ParagraphActions::chooseFillColor);
    exclusive({Action::AlignLeft, Action::AlignCenter, Action::AlignRight, Action::AlignJustify});
    exclusive({Action::LineSpacing100, Action::LineSpacing150, Action::LineSpacing200});
}

// Makes each listed action checkable and adds it to a new group parented to this object, so
// checking one action unchecks the others in its group. The constructor ignores the returned
// group; Qt's parent ownership keeps it alive.
QActionGroup* ParagraphActions::exclusive(std::initializer_list<Action> ids) {
    auto* group = new QActionGroup(this);
    group->setExclusionPolicy(QActionGroup::ExclusionPolicy::Exclusive);
    for (Action id : ids) {
        action(id)->setCheckable(true);
        group->addAction(action(id));
    }
    return group;
}

void ParagraphActions::updateStates() {
    const QTextBlock block = m_editor.textCursor().block();
    const QTextBlockFormat format = block.blockFormat();
    // visualAlignment resolves leading and trailing for the paragraph's direction. In a
    // right-to-left paragraph a plain AlignLeft shows as right, which is why alignLeft and
    // alignRight add AlignAbsolute.
    const Qt::Alignment alignment =
        QStyle::visualAlignment(block.textDirection(), format.alignment()) &
        Qt::AlignHorizontal_Mask;
    // Centre is tested first and justify before right. An alignment with no horizontal flag falls
    // through to Align Left.
    const Action alignAction = alignment & Qt::AlignHCenter   ? Action::AlignCenter
                               : alignment & Qt::AlignJustify ? Action::AlignJustify
                               : alignment & Qt::AlignRight   ? Action::AlignRight
                                                              : Action::AlignLeft;
    action(alignAction)->setChecked(true);
    // A spacing none of the three commands gives leaves all three unchecked.
    for (const auto& [id, percent] :
         {std::pair{Action::LineSpacing100, 100.0}, std::pair{Action::LineSpacing150, 150.0},
          std::pair{Action::LineSpacing200, 200.0}})
        action(id)->setChecked(hasLineHeight(format, percent));
    // Every paragraph command except Decrease Indent is enabled the same way; that one also
    // depends on canDecreaseIndent.
    enableForEditing({Action::AlignLeft, Action::AlignCenter, Action::AlignRight,
                      Action::AlignJustify, Action::IndentIncrease, Action::LineSpacing100,
                      Action::LineSpacing150, Action::LineSpacing200, Action::ParagraphDialog,
                      Action::ParagraphBorders, Action::ParagraphColor, Action::FillColor});
    enableForEditing({Action::IndentDecrease}, canDecreaseIndent());
}

// True when some paragraph touched by the selection (or the caret's paragraph) has a left margin
// above kEpsilon, or is a list item deeper than level 1. These are exactly the cases indent(-1)
// can change: a zero margin or a level-1 item would stay as it is.
bool ParagraphActions::canDecreaseIndent() const {
    const QTextCursor cursor = m_editor.textCursor();
    QTextDocument* doc = cursor.document();
    const QTextBlock last = doc->findBlock(cursor.selectionEnd());
    for (QTextBlock block = doc->findBlock(cursor.selectionStart()); block.isValid();
         block = block.next()) {
        if (block.blockFormat().leftMargin() > kEpsilon)
            return true;
        if (block.textList() && block.textList()->format().indent() > 1)
            return true;
        // The walk stops after the block holding the selection end, so a selection ending at the
        // start of a paragraph still counts that paragraph.
        if (block == last)
            break;
    }
    return false;
}

// Applies the partial format through EditorFormatter, then refreshes the check marks so they
// follow the new format at once.
void ParagraphActions::mergeBlockFormat(const QTextBlockFormat& format) {
    EditorFormatter(m_editor).mergeBlockFormat(format);
    updateStates();
}

void ParagraphActions::align(Qt::Alignment alignment) {
    QTextBlockFormat format;
    format.setAlignment(alignment);
    mergeBlockFormat(format);
}

// Left and right are meant on the page, also in right-to-left paragraphs.
void ParagraphActions::alignLeft() {
    align(Qt::AlignLeft | Qt::AlignAbsolute);
}

void ParagraphActions::alignCenter() {
    align(Qt::AlignHCenter);
}

void ParagraphActions::alignRight() {
    align(Qt::AlignRight | Qt::AlignAbsolute);
}

void ParagraphActions::alignJustify() {
    align(Qt::AlignJustify);
}

void ParagraphActions::increaseIndent() {
    indent(+1);
}

void ParagraphActions::decreaseIndent() {
    indent(-1);
}

// Each selected paragraph is stepped on its own. List items change level through
// ParagraphLists::ChangeLevel and keep their margin. Other paragraphs move their left margin to a
// whole multiple of kIndentStep, never below 0.
void ParagraphActions::indent(int steps) {
    EditorFormatter(m_editor).forEachSelectedBlock(
        [steps](QTextCursor& cursor, const QTextBlock& block) {
            if (block.textList()) {
                ParagraphLists::ChangeLevel(block, steps);
                return;
            }
            // Margins between steps go to the next step in the direction asked.
            const double inSteps = block.blockFormat().leftMargin() / kIndentStep;
            // With kIndentStep 36, a margin of 50 (1.39 steps) goes to 72 on increase and to 36 on
            // decrease, and an exact 72 goes to 108 or 36. kEpsilon keeps a margin like 71.9999999
            // from counting as the step below, which would make an increase land on 72 again. From
            // 0, a decrease gives -1, which qMax clamps to 0.
            const double target =
                steps > 0 ? std::floor(inSteps + kEpsilon) + 1 : std::ceil(inSteps - kEpsilon) - 1;
            QTextBlockFormat format;
            format.setLeftMargin(qMax(0.0, target) * kIndentStep);
            cursor.mergeBlockFormat(format);
        });
    updateStates();
}

// Stores the spacing as a proportional height, even for 100; hasLineHeight accepts either this or
// a single height as single spacing.
void ParagraphActions::setLineSpacing(double percent) {
    QTextBlockFormat format;
    format.setLineHeight(percent, QTextBlockFormat::ProportionalHeight);
    mergeBlockFormat(format);
}

void ParagraphActions::singleSpacing() {
    setLineSpacing(100.0);
}

void ParagraphActions::oneAndHalfSpacing() {
    setLineSpacing(150.0);
}

void ParagraphActions::doubleSpacing() {
    setLineSpacing(200.0);
}

void ParagraphActions::editParagraph() {
    const QTextBlock block = m_editor.textCursor().block();
    // The dialog shows the alignment as seen, also in a right-to-left paragraph.
    QTextBlockFormat shown = block.blockFormat();
    shown.setAlignment(QStyle::visualAlignment(block.textDirection(), shown.alignment()));
    ParagraphDialog dialog(shown, m_context.window);
    if (m_context.prompter.runDialog(dialog) != QDialog::Accepted)
        return;
    // An accepted dialog that reports no changed property merges nothing.
    const QTextBlockFormat changes = dialog.changes();
    if (!changes.properties().isEmpty())
        mergeBlockFormat(changes);
}

// Without a border frame the dialog starts from a padding of 4, and a non-empty result wraps the
// selected paragraphs in a new frame. With a frame the dialog starts from the frame's format: an
// empty result unwraps the frame, and anything else replaces its format.
void ParagraphActions::editBorders() {
    QTextFrame* framed = ParagraphBorderFrame::Around(m_editor.textCursor());
    QTextFrameFormat initial;
    initial.setPadding(4.0);
    if (framed)
        initial = framed->frameFormat();
    ParagraphBorderDialog dialog(initial, m_context.prompter, m_context.window);
    if (m_context.prompter.runDialog(dialog) != QDialog::Accepted)
        return;
    // With no frame and an empty dialog there is nothing to create or remove.
    if (!framed && dialog.isEmpty())
        return;
    EditorFormatter(m_editor).edit([&](QTextCursor& cursor) {
        if (!framed) {
            // Wrap gets the first and last selected paragraphs; when they lie in different cells
            // or frames it frames only the first.
            const QList<QTextBlock> blocks = ParagraphLists::SelectedBlocks(cursor);
            ParagraphBorderFrame::Wrap(blocks.first(), blocks.last(), dialog.frameFormat());
        } else if (dialog.isEmpty()) {
            ParagraphBorderFrame::Unwrap(framed);
        } else {
            framed->setFrameFormat(dialog.frameFormat());
        }
    });
    updateStates();
}

void ParagraphActions::chooseParagraphColor() {
    // A paragraph without a background brush is offered as an invalid colour rather than the
    // brush's colour. A cancelled prompt returns no value and changes nothing.
    const QBrush present = m_editor.textCursor().blockFormat().background();
    const auto chosen = PromptColor(m_context.prompter, m_context.window,
                                    present.style() == Qt::NoBrush ? QColor() : present.color());
    if (!chosen)
        return;
    QTextBlockFormat format;
    format.setBackground(*chosen);
    mergeBlockFormat(format);
}

void ParagraphActions::chooseFillColor() {
    const QTextCursor caret = m_editor.textCursor();
    const QBrush present = caret.blockFormat().background();
    // The paragraph's background is the starting colour, and the dialog is told whether the caret
    // is in a table.
    FillColorDialog dialog(present.style() == Qt::NoBrush ? QColor() : present.color(),
                           caret.currentTable() != nullptr, m_context.prompter, m_context.window);
    if (const QTextTable* table = caret.currentTable()) {
        // A cell without padding of its own has the table's.
        const QTextTableCellFormat cell = table->cellAt(caret).format().toTableCellFormat();
        dialog.setPadding(cell.hasProperty(QTextFormat::TableCellTopPadding)
                              ? cell.topPadding()
                              : table->format().cellPadding());
    }
    if (m_context.prompter.runDialog(dialog) != QDialog::Accepted)
        return;
    const QColor color = dialog.color();
    // When the dialog gives no padding, the Cell and Table targets leave paddings as they are.
    const std::optional<double> padding = dialog.changedPadding();
    switch (dialog.target()) {
        case FillColorDialog::Text: {
            QTextCharFormat format;
            format.setBackground(fillBrush(color));
            // The Text target sets the character background and does not refresh states, since
            // updateStates reads only the block format.
            EditorFormatter(m_editor).mergeCharFormat(format);
            break;
        }
        case FillColorDialog::Paragraph: {
            QTextBlockFormat format;
            format.setBackground(fillBrush(color));
            mergeBlockFormat(format);
            break;
        }
        case FillColorDialog::Cell:
            fillTableCells(color, padding);
            break;
        case FillColorDialog::Table:
            fillTable(color, padding);
            break;
    }
}

// Fills the rectangle of selected cells, or the caret's cell alone. selectedTableCells gives the
// first row and column and the counts, so rows 1 to 2 by columns 0 to 2 sets six positions. A
// merged cell covering several positions is set once for each, with the same result.
void ParagraphActions::fillTableCells(const QColor& color, std::optional<double> padding) {
    EditorFormatter(m_editor).edit([&](QTextCursor& cursor) {
        QTextTable* table = cursor.currentTable();
        // Without a table at the edit's cursor the edit changes nothing.
        if (!table)
            return;
        int row = 0, rows = 1, column = 0, columns = 1;
        if (cursor.hasComplexSelection()) {
            cursor.selectedTableCells(&row, &rows, &column, &columns);
        } else {
            const QTextTableCell cell = table->cellAt(cursor);
            row = cell.row();
            column = cell.column();
        }
        for (int r = row; r < row + rows; ++r)
            for (int c = column; c < column + columns; ++c) {
                QTextTableCell cell = table->cellAt(r, c);
                QTextTableCellFormat format = cell.format().toTableCellFormat();
                if (color.isValid())
                    format.setBackground(color);
                else
                    format.clearBackground();
                // setPadding sets all four sides, while chooseFillColor reads only the top side to
                // show.
                if (padding)
                    format.setPadding(*padding);
                cell.setFormat(format);
            }
    });
}

// Sets the table's own background and its cell padding. Cells with their own padding keep it,
// because their formats are not touched.
void ParagraphActions::fillTable(const QColor& color, std::optional<double> padding) {
    EditorFormatter(m_editor).edit([&](QTextCursor& cursor) {
        QTextTable* table = cursor.currentTable();
        if (!table)
            return;
        QTextTableFormat format = table->format();
        if (color.isValid())
            format.setBackground(color);
        else
            format.clearBackground();
        if (padding)
            format.setCellPadding(*padding);
        table->setFormat(format);
    });
}
