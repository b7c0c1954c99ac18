/*
 * Maps file-type choices and command-line words to masks, and matches file names against a mask.
 */
#include "transfer/ImportTypes.h"

namespace ImportTypes {

QStringList MasksOf(int choice) {
    switch (choice) {
        case 0:
            // Every kind the readers take, the program's own stream aside.
            return {QStringLiteral("*.txt"),  QStringLiteral("*.rtf"), QStringLiteral("*.htm"),
                    QStringLiteral("*.html"), QStringLiteral("*.doc"), QStringLiteral("*.docx"),
                    QStringLiteral("*.odt"),  QStringLiteral("*.md")};
        case 1:
            return {QStringLiteral("*.txt")};
        case 2:
            return {QStringLiteral("*.rtf")};
        case 3:
            return {QStringLiteral("*.htm"), QStringLiteral("*.html")};
        case 4:
            return {QStringLiteral("*.doc"), QStringLiteral("*.docx")};
        default:
            return {};
    }
}

int ChoiceOfName(const QString& name) {
    // The words share MasksOf's indices: "html" gives 3, and MasksOf(3) gives "*.htm" and
    // "*.html".
    static const char* const kNames[kChoiceCount] = {"all", "txt", "rtf", "html", "doc"};
    for (int choice = 0; choice < kChoiceCount; ++choice)
        if (name.compare(QLatin1String(kNames[choice]), Qt::CaseInsensitive) == 0)
            return choice;
    return -1;
}

bool Matches(const QString& fileName, const QString& mask) {
    // Dropping the '*' leaves ".txt"; the name must be longer, so a file named just ".txt" does
    // not match.
    const QString extension = mask.mid(1);  // ".txt"
    return fileName.size() > extension.size() && fileName.endsWith(extension, Qt::CaseInsensitive);
}

QString TitleOf(const QString& fileName) {
    // With no dot the whole name is kept; "a.b.txt" is cut at its last dot, index 3, giving "a.b".
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? fileName : fileName.left(dot);
}

}  // namespace ImportTypes
