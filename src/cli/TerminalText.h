#pragma once

#include <QString>
#include <QStringView>

// Text for a terminal. A terminal acts on the control characters it is sent (ESC starts colour,
// cursor and title commands), so a caption or document could take it over; they are shown as
// \xHH instead. Text for a pipe or a file is written as stored and does not pass through here.
class TerminalText {
public:
    enum class LineBreaks { Escape, Keep };  // Keep: newline and tab stay as they are

    static QString Escaped(QStringView text, LineBreaks lineBreaks);
};
