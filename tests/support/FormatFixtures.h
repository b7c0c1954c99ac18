#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// The documents of other writers in tests/fixtures/formats/: html/, rtf/, doc/, docx/, odt/ and
// the reference texts in ref/. A fixture that is missing ends the test program with a message
// that names the file or folder looked for, so a checkout without them fails plainly.

// The path of a fixture, relative to the fixtures' folder ("rtf/basic.rtf", "html"); empty
// names the folder itself.
QString FormatFixturePath(const QString& relative = {});
// The fixture's bytes.
QByteArray ReadFormatFixture(const QString& relative);
// The names of the files of one fixture folder that match the patterns, in name order; at least
// one.
QStringList FormatFixtureFiles(const QString& folder, const QStringList& patterns);
