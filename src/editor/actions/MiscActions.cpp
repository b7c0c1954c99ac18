/*
 * Implements word wrap, the document background, the background colour and the object-properties
 * command of the editor. The properties command looks at what the caret is on. Inside a table it
 * triggers the registered table-properties action, on a picture character it opens the picture
 * dialog, and on a line paragraph it opens the line dialog. updateStates uses the same checks to
 * enable the command. Each dialog's result is applied only when the dialog is accepted and the
 * result differs from the current value. The constructor also creates a BackgroundPainter for the
 * editor.
 */
#include "editor/actions/MiscActions.h"

#include <QAction>
#include <QColorDialog>
#include <QImage>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>

#include "actions/ActionRegistry.h"
#include "config/ui/Prompter.h"
#include "editor/BackgroundPainter.h"
#include "editor/DocumentBackground.h"
#include "editor/EditorFormatter.h"
#include "editor/PictureFile.h"
#include "editor/RichTextEditor.h"
#include "editor/dialogs/BackgroundDialog.h"
#include "editor/dialogs/HorizontalLineDialog.h"
#include "editor/dialogs/PicturePropertiesDialog.h"

namespace {

QTextCursor pictureCharacter(QTextDocument* doc, int position) {
    // The last position holds the closing paragraph separator, which cannot be a picture, so it
    // and anything outside the text give a null cursor.
    if (position < 0 || position >= doc->characterCount() - 1)
        return {};
    QTextCursor cursor(doc);
    cursor.setPosition(position);
    cursor.setPosition(position + 1, QTextCursor::KeepAnchor);
    // A null cursor means there is no picture; callers test it with isNull.
    return cursor.charFormat().isImageFormat() ? cursor : QTextCursor();
}

}  // namespace

MiscActions::MiscActions(const EditorActionContext& context, QObject* parent)
    : EditorActionGroup(context, parent) {
    QAction* wrap = add(Action::WordWrap, tr("&Word Wrap"), {}, &MiscActions::toggleWordWrap);
    wrap->setCheckable(true);
    // Checked at start to match QTextEdit's default of wrapping at the widget width.
    wrap->setChecked(true);
    add(Action::DocumentBackground, tr("Bac&kground..."), {}, &MiscActions::editBackground);
    add(Action::BackgroundColor, tr("Background &Color..."), {},
        &MiscActions::chooseBackgroundColor);
    add(Action::ItemProperties, tr("&Object Properties..."), QKeySequence(Qt::ALT | Qt::Key_Return),
        &MiscActions::editItemProperties);
    new BackgroundPainter(m_editor);
}

void MiscActions::updateStates() {
    enableForEditing({Action::DocumentBackground, Action::BackgroundColor});
    const QTextCursor caret = m_editor.textCursor();
    enableForEditing({Action::ItemProperties},
                     caret.currentTable() || !pictureAtCaret().isNull() || caretOnHorizontalLine());
    action(Action::WordWrap)->setEnabled(true);
}

void MiscActions::toggleWordWrap(bool wrapped) {
    m_editor.setLineWrapMode(wrapped ? QTextEdit::WidgetWidth : QTextEdit::NoWrap);
}

void MiscActions::chooseBackgroundColor() {
    QTextDocument& doc = *m_editor.document();
    DocumentBackground background = DocumentBackground::Of(doc);
    // The colour dialog opens on the current background colour, or on white when none is set.
    QColorDialog dialog(background.color.isValid() ? background.color : QColor(Qt::white),
                        m_context.window);
    if (m_context.prompter.runDialog(dialog) != QDialog::Accepted)
        return;
    const QColor chosen =
        dialog.selectedColor().isValid() ? dialog.selectedColor() : dialog.currentColor();
    if (!chosen.isValid() || chosen == background.color)
        return;
    background.color = chosen;
    background.applyTo(doc);
}

void MiscActions::editBackground() {
    QTextDocument& doc = *m_editor.document();
    DocumentBackground background = DocumentBackground::Of(doc);
    BackgroundDialog dialog(m_context.window, m_context.prompter);
    dialog.setBackground(background, background.picture(doc));
    if (m_context.prompter.runDialog(dialog) != QDialog::Accepted)
        return;
    // The result is built fresh from the dialog: a newly opened picture is stored in the document,
    // a kept picture reuses its old name, and otherwise the picture name stays empty.
    DocumentBackground chosen;
    chosen.color = dialog.color();
    chosen.position = dialog.position();
    if (dialog.openedPicture())
        chosen.pictureName = dialog.openedPicture()->addTo(doc, QStringLiteral("background"));
    else if (dialog.hasPicture())
        chosen.pictureName = background.pictureName;
    // Position None shows no picture, so the picture name is dropped as well.
    if (chosen.position == DocumentBackground::Position::None)
        chosen.pictureName.clear();
    if (chosen != background)
        chosen.applyTo(doc);
}

void MiscActions::editItemProperties() {
    if (m_editor.textCursor().currentTable()) {
        action(Action::TableProperties)->trigger();
        return;
    }
    if (const QTextCursor picture = pictureAtCaret(); !picture.isNull()) {
        editPicture(picture);
        return;
    }
    if (caretOnHorizontalLine())
        editHorizontalLine();
}

QTextCursor MiscActions::pictureAtCaret() const {
    const QTextCursor caret = m_editor.textCursor();
    QTextDocument* doc = m_editor.document();
    if (caret.hasSelection())
        return caret.selectionEnd() - caret.selectionStart() == 1
                   ? pictureCharacter(doc, caret.selectionStart())
                   : QTextCursor();
    QTextCursor after = pictureCharacter(doc, caret.position());
    // Without a selection, the character after the caret is tried before the one before it.
    return after.isNull() ? pictureCharacter(doc, caret.position() - 1) : after;
}

void MiscActions::editPicture(QTextCursor picture) {
    const QTextImageFormat format = picture.charFormat().toImageFormat();
    // The natural size comes from the stored picture; a width or height set on the format
    // overrides it, each on its own.
    const QSize natural = PictureFile::FromDocument(*m_editor.document(), format.name()).size();
    PicturePropertiesDialog dialog(m_context.window, natural);
    QSize shown = natural;
    if (format.hasProperty(QTextFormat::ImageWidth))
        shown.setWidth(qRound(format.width()));
    if (format.hasProperty(QTextFormat::ImageHeight))
        shown.setHeight(qRound(format.height()));
    dialog.setShownSize(shown);
    dialog.setAlignment(format.verticalAlignment());
    if (m_context.prompter.runDialog(dialog) != QDialog::Accepted)
        return;
    QTextImageFormat changed = format;
    if (dialog.usesNaturalSize()) {
        // Choosing the natural size clears both dimensions, so the picture is drawn at its stored
        // size.
        changed.clearProperty(QTextFormat::ImageWidth);
        changed.clearProperty(QTextFormat::ImageHeight);
    } else {
        changed.setWidth(dialog.shownSize().width());
        changed.setHeight(dialog.shownSize().height());
    }
    // Baseline is treated as the default, so it is stored by clearing the property rather than
    // setting it.
    if (dialog.alignment() == QTextCharFormat::AlignBaseline)
        changed.clearProperty(QTextFormat::TextVerticalAlignment);
    else
        changed.setVerticalAlignment(dialog.alignment());
    if (changed == format)
        return;
    // The change to the picture's one-character selection is wrapped as one undo step.
    picture.beginEditBlock();
    picture.setCharFormat(changed);
    picture.endEditBlock();
}

bool MiscActions::caretOnHorizontalLine() const {
    return m_editor.textCursor().blockFormat().hasProperty(
        QTextFormat::BlockTrailingHorizontalRulerWidth);
}

void MiscActions::editHorizontalLine() {
    QTextCursor caret = m_editor.textCursor();
    QTextBlockFormat format = caret.blockFormat();
    const QTextLength width = format.lengthProperty(QTextFormat::BlockTrailingHorizontalRulerWidth);
    HorizontalLineDialog dialog(m_context.window);
    // A width stored in any unit other than percent opens the dialog at 100 percent.
    dialog.setWidthPercent(width.type() == QTextLength::PercentageLength ? qRound(width.rawValue())
                                                                         : 100);
    if (m_context.prompter.runDialog(dialog) != QDialog::Accepted)
        return;
    const QTextLength chosen(QTextLength::PercentageLength, dialog.widthPercent());
    // An unchanged percentage writes nothing.
    if (chosen == width)
        return;
    format.setProperty(QTextFormat::BlockTrailingHorizontalRulerWidth, chosen);
    // format holds the caret paragraph's whole block format with the new width, and it is merged
    // through EditorFormatter.
    EditorFormatter(m_editor).mergeBlockFormat(format);
}
