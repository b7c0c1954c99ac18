/*
 * Turns text into words for comparing converted documents with reference texts. Line and paragraph
 * separators first become newlines, so that the multiline ^ sees every line and can strip its
 * leading list marker. After that, every run of letters, marks and digits is one word, and all
 * other characters only separate words.
 */
#include "support/WordSequence.h"

#include <QFile>
#include <QRegularExpression>

#include "support/FormatFixtures.h"

QStringList WordSequence(const QString& text) {
    static const QRegularExpression listMarker(
        QStringLiteral("^\\s*(?:[\\x{2022}\\x{25E6}\\x{25AA}\\x{25CF}\\x{25CB}\\x{2023}\\x{2043}"
                       "\\x{00B7}*-]|\\d+\\.|\\p{L}\\.)(?=\\s)"),
        QRegularExpression::MultilineOption);
    static const QRegularExpression word(QStringLiteral("[\\p{L}\\p{M}\\p{N}]+"));
    QString unmarked = text;
    // Without this step, lines split by U+2028 or U+2029 would not begin a new line for ^, and
    // their markers would stay.
    unmarked.replace(QChar::LineSeparator, QLatin1Char('\n'));
    unmarked.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    unmarked.remove(listMarker);
    QStringList words;
    for (auto it = word.globalMatch(unmarked); it.hasNext();) words << it.next().captured();
    return words;
}

QStringList ReferenceWords(const QString& name) {
    QFile file(FormatFixturePath(QStringLiteral("ref")) + QStringLiteral("/%1.txt").arg(name));
    if (!file.open(QIODevice::ReadOnly))
        return {QStringLiteral("<missing reference %1>").arg(name)};
    return WordSequence(QString::fromUtf8(file.readAll()));
}
