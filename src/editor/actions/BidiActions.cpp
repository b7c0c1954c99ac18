#include "editor/actions/BidiActions.h"

#include <QAction>

#include "editor/RichTextEditor.h"

BidiActions::BidiActions(const EditorActionContext& context, QObject* parent)
    : EditorActionGroup(context, parent) {
    add(Action::TextRightToLeft, tr("Text Right to Left"), {}, &BidiActions::textRightToLeft);
    add(Action::TextLeftToRight, tr("Text Left to Right"), {}, &BidiActions::textLeftToRight);
    add(Action::ParagraphRightToLeft, tr("Paragraph Right to Left"), {},
        &BidiActions::paragraphRightToLeft);
    add(Action::ParagraphLeftToRight, tr("Paragraph Left to Right"), {},
        &BidiActions::paragraphLeftToRight);
}

void BidiActions::updateStates() {
    enableForEditing({Action::TextRightToLeft, Action::TextLeftToRight,
                      Action::ParagraphRightToLeft, Action::ParagraphLeftToRight});
}

void BidiActions::textRightToLeft() {}

void BidiActions::textLeftToRight() {}

void BidiActions::paragraphRightToLeft() {}

void BidiActions::paragraphLeftToRight() {}
