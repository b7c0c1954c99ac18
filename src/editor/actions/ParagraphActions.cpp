#include "editor/actions/ParagraphActions.h"

#include <QAction>

#include "editor/RichTextEditor.h"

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
    add(Action::ParagraphDialog, tr("&Paragraph..."), {}, &ParagraphActions::editParagraph);
    add(Action::ParagraphBorders, tr("Paragraph &Borders and Background..."), {},
        &ParagraphActions::editBorders);
    add(Action::ParagraphColor, tr("Paragraph &Background Color..."), {},
        &ParagraphActions::chooseParagraphColor);
    add(Action::FillColor, tr("&Fill Color..."), {}, &ParagraphActions::chooseFillColor);
}

void ParagraphActions::updateStates() {
    enableForEditing({Action::AlignLeft, Action::AlignCenter, Action::AlignRight,
                      Action::AlignJustify, Action::IndentIncrease, Action::IndentDecrease,
                      Action::LineSpacing100, Action::LineSpacing150, Action::LineSpacing200,
                      Action::ParagraphDialog, Action::ParagraphBorders, Action::ParagraphColor,
                      Action::FillColor});
}

void ParagraphActions::alignLeft() {}

void ParagraphActions::alignCenter() {}

void ParagraphActions::alignRight() {}

void ParagraphActions::alignJustify() {}

void ParagraphActions::increaseIndent() {}

void ParagraphActions::decreaseIndent() {}

void ParagraphActions::singleSpacing() {}

void ParagraphActions::oneAndHalfSpacing() {}

void ParagraphActions::doubleSpacing() {}

void ParagraphActions::editParagraph() {}

void ParagraphActions::editBorders() {}

void ParagraphActions::chooseParagraphColor() {}

void ParagraphActions::chooseFillColor() {}
