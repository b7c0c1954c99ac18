#include "editor/EditorStyleTable.h"

QFont EditorStyleTable::defaultFont() {
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(9);
    return font;
}

QStringList EditorStyleTable::substituteFaces() {
    return {QStringLiteral("Liberation Sans"), QStringLiteral("Arimo")};
}

void EditorStyleTable::addSubstituteFaces() {
    QFont::insertSubstitutions(defaultFont().family(), substituteFaces());
}

QString EditorStyleTable::textStyleName(int style) {
    switch (style) {
        case DownShifted:
            return QStringLiteral("DownSp");
        case UpShifted:
            return QStringLiteral("UpSP");
        default:
            return QStringLiteral("Normal");
    }
}

QTextCharFormat EditorStyleTable::textStyle(int style) {
    QTextCharFormat format;
    format.setFontFamilies({defaultFont().family()});
    format.setFontPointSize(defaultFont().pointSizeF());
    format.setFontWeight(QFont::Normal);
    // A vertical shift of half the line: subscript for down, superscript for up.
    if (style == DownShifted)
        format.setVerticalAlignment(QTextCharFormat::AlignSubScript);
    else if (style == UpShifted)
        format.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
    else
        format.setVerticalAlignment(QTextCharFormat::AlignNormal);
    return format;
}

QString EditorStyleTable::paragraphStyleName() {
    return QStringLiteral("Left");
}

QTextBlockFormat EditorStyleTable::paragraphStyle() {
    QTextBlockFormat format;
    format.setAlignment(Qt::AlignLeft | Qt::AlignAbsolute);
    return format;
}
