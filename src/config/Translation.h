#pragma once

#include <QString>
#include <QStringList>

// The lookup of user-visible texts in section Translation of the language pack in use
// (LanguagePackInUse). Safe to call from worker threads; the pack is read at each call (a cached
// parse is reused only while the file's size and modification time stay the same).
namespace Translation {

// Every key asked for is also handed to the recorder while one is set (tests use it to find
// keys missing from a pack).
void SetKeyRecorder(void (*recorder)(const QString& key));

}  // namespace Translation

// The text of a key, or the empty text when the pack or the key is missing.
QString ReadTranslation(const QString& key);
// The same for a key written in the code.
inline QString ReadTranslation(const char* key) {
    return ReadTranslation(QLatin1String(key));
}

// Refreshes the forty colour palette names from keys "1" to "40".
void LoadColorNames();
// The palette names as last loaded (the built-in names before the first load).
QStringList ColorNames();

// Fills a translated format: each "%s" or "%d" takes the next argument in order. A text with
// fewer placeholders shows fewer values; surplus placeholders stay as typed.
QString FormatTranslation(const QString& format, const QStringList& args);
