#include "editor/actions/MiscActions.h"

#include <QAction>

#include "editor/RichTextEditor.h"

MiscActions::MiscActions(const EditorActionContext& context, QObject* parent)
    : EditorActionGroup(context, parent) {
    add(Action::WordWrap, tr("&Word Wrap"), {}, &MiscActions::toggleWordWrap);
    add(Action::DocumentBackground, tr("&Background..."), {}, &MiscActions::editBackground);
    add(Action::BackgroundColor, tr("Background &Color..."), {},
        &MiscActions::chooseBackgroundColor);
    add(Action::ItemProperties, tr("Object &Properties..."), QKeySequence(Qt::ALT | Qt::Key_Return),
        &MiscActions::editItemProperties);
}

void MiscActions::updateStates() {
    enableForEditing({Action::WordWrap, Action::DocumentBackground, Action::BackgroundColor,
                      Action::ItemProperties});
}

void MiscActions::toggleWordWrap() {}

void MiscActions::editBackground() {}

void MiscActions::chooseBackgroundColor() {}

void MiscActions::editItemProperties() {}
