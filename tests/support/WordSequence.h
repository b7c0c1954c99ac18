#pragma once

#include <QString>
#include <QStringList>

// The words of a text as the format fixtures compare them: maximal runs of letters and digits,
// after a leading list marker (a bullet character, or a number or single letter followed by a
// period) has been removed from every line.
QStringList WordSequence(const QString& text);

// The words of a fixture reference text ref/NAME.txt (UTF-8).
QStringList ReferenceWords(const QString& name);
