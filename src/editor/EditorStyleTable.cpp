/*
 * Builds the editor's default style table from fixed values. The one default font gives every text
 * style its family and size, and the substitute faces are registered against that family's name.
 */
#include "editor/EditorStyleTable.h"

QFont EditorStyleTable::DefaultFont() {
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(9);
    return font;
}

QStringList EditorStyleTable::SubstituteFaces() {
    return {QStringLiteral("Liberation Sans"), QStringLiteral("Arimo")};
}

void EditorStyleTable::AddSubstituteFaces() {
    // Registered under the default family's name, so text asking for that family falls back to
    // these faces, in order, where it is missing.
    QFont::insertSubstitutions(DefaultFont().family(), SubstituteFaces());
}

// Any number outside the enum, negatives included, gets the Normal name, just as TextStyle gives
// such a number normal alignment.
QString EditorStyleTable::TextStyleName(int style) {
    switch (style) {
        case DownShifted:
            return QStringLiteral("DownSp");
        case UpShifted:
            return QStringLiteral("UpSP");
        default:
            return QStringLiteral("Normal");
    }
}

QTextCharFormat EditorStyleTable::TextStyle(int style) {
    QTextCharFormat format;
    format.setFontFamilies({DefaultFont().family()});
    format.setFontPointSize(DefaultFont().pointSizeF());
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

QString EditorStyleTable::ParagraphStyleName() {
    return QStringLiteral("Left");
}

QTextBlockFormat EditorStyleTable::ParagraphStyle() {
    QTextBlockFormat format;
    format.setAlignment(Qt::AlignLeft | Qt::AlignAbsolute);
    return format;
}
