#pragma once

#include <QString>
#include <QStringList>

// The kinds of file a folder import takes, as the file-type choice offers them: 0 all (every
// kind the readers take: also OpenDocument and Markdown), 1 text, 2 RTF, 3 web pages, 4 Word
// documents (.doc and .docx). Each choice stands for masks in a fixed order.
namespace ImportTypes {

inline constexpr int kChoiceCount = 5;

// The masks of a choice, in their order ("*.txt", "*.rtf", ...); empty for an unknown choice.
QStringList MasksOf(int choice);
// The choice a command line names: "all", "txt", "rtf", "html" or "doc" (letter case
// ignored); -1 for any other word.
int ChoiceOfName(const QString& name);
// Whether a file name matches a mask "*.ext": its last extension is ext, letter case ignored.
// "a.html" does not match "*.htm", "a.docx" does not match "*.doc".
bool Matches(const QString& fileName, const QString& mask);
// The title of a file's node: its name without the last extension ("a.b.txt" gives "a.b").
QString TitleOf(const QString& fileName);

}  // namespace ImportTypes
