#pragma once

#include <QColor>

#include "editor/actions/EditorActionGroup.h"

class QTextCharFormat;

// Character formatting: fonts, bold, italic, underline, strikeout, overline, all capitals,
// size steps, colours and the character case.
class TextActions final : public EditorActionGroup {
    Q_OBJECT
public:
    TextActions(const EditorActionContext& context, QObject* parent);

    void updateStates() override;

    // Colours the text of the selection, or of the word at the caret and what is typed next;
    // a colour button calls these as the colour dialogs do.
    void applyTextColor(const QColor& color);
    // An invalid colour takes the background away.
    void applyTextBackColor(const QColor& color);

private:
    void toggleBold(bool on);
    void toggleItalic(bool on);
    void toggleUnderline(bool on);
    void toggleStrikeout(bool on);
    void toggleOverline(bool on);
    void toggleAllCaps(bool on);
    void growFont();
    void shrinkFont();
    void growFontOnePoint();
    void shrinkFontOnePoint();
    // Each run of the selection steps from its own size.
    void stepFontSize(int direction, bool onePoint);
    // The point size of a run, the document's when the run sets none.
    double pointSize(const QTextCharFormat& format) const;
    void chooseFont();
    void chooseTextColor();
    void chooseTextBackColor();
    // Runs the colour dialog from initial; an invalid colour when cancelled.
    QColor askColor(const QColor& initial) const;
    void changeCase();
};
