#pragma once

#include "editor/actions/EditorActionGroup.h"

class QTextCharFormat;

// Character formatting: fonts, bold, italic, underline, strikeout, overline, all capitals,
// size steps, colours and the character case.
class TextActions final : public EditorActionGroup {
    Q_OBJECT
public:
    TextActions(const EditorActionContext& context, QObject* parent);

    void updateStates() override;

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
    void stepFontSize(int step, bool onePoint);
    void chooseFont();
    void chooseTextColor();
    void chooseTextBackColor();
    void changeCase();
};
