#pragma once

#include <QFont>
#include <QString>
#include <QTextBlockFormat>
#include <QTextCharFormat>

// The editor's default style table: three text styles (a text style is a named character
// format, its number the index here) and one paragraph style.
class EditorStyleTable {
public:
    enum TextStyle { Normal = 0, DownShifted = 1, UpShifted = 2 };
    static constexpr int kTextStyleCount = 3;

    static QFont defaultFont();               // Arial 9
    static QString textStyleName(int style);  // "Normal", "DownSp", "UpSP"
    static QTextCharFormat textStyle(int style);
    static QString paragraphStyleName();  // "Left"
    static QTextBlockFormat paragraphStyle();
};
