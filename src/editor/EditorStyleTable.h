#pragma once

#include <QFont>
#include <QString>
#include <QStringList>
#include <QTextBlockFormat>
#include <QTextCharFormat>

// The editor's default style table: three text styles (a text style is a named character
// format, its number the index here) and one paragraph style.
class EditorStyleTable {
public:
    enum TextStyle { Normal = 0, DownShifted = 1, UpShifted = 2 };
    static constexpr int kTextStyleCount = 3;

    static QFont DefaultFont();  // Arial 9
    // Faces that show the table's face where it is not installed, with the same metrics, so
    // text keeps its line breaks; documents keep the face's own name.
    static QStringList SubstituteFaces();  // Liberation Sans, Arimo
    static void AddSubstituteFaces();
    static QString TextStyleName(int style);  // "Normal", "DownSp", "UpSP"
    static QTextCharFormat TextStyle(int style);
    static QString ParagraphStyleName();  // "Left"
    static QTextBlockFormat ParagraphStyle();
};
