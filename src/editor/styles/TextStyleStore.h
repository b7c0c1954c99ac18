#pragma once

#include <QString>
#include <QStringList>

#include "config/FontString.h"
#include "config/IniFile.h"

// The named text styles of config.ini: section Style lists the names in their order (each key
// a name, its value "Style"); a section of the style's name holds its font description (key
// font). A name shares the file with every other section, so one that would land in another
// section, or cannot be written as a key and a section name, is refused before anything is
// written.
class TextStyleStore {
public:
    enum class NameCheck {
        Fits,
        Blank,      // nothing but blanks
        Taken,      // Option, Style or a section of other settings
        BadLetter,  // "=", "[", "]", a line break, or a leading ";" (a comment line)
    };

    explicit TextStyleStore(const QString& configIni) : m_file(configIni) {}

    // The names in file order.
    QStringList names() const;
    // The style's font description; empty when missing.
    QString fontText(const QString& name) const;
    // The style's font: the default font with the description applied as far as it reads.
    FontDesc font(const QString& name) const;

    // Whether a name (its surrounding blanks are not kept) may be a style's.
    NameCheck check(const QString& name) const;
    // Adds the style, or gives an existing one this font; the name must fit (check).
    // Throws IniWriteError when the file cannot be written.
    void add(const QString& name, const FontDesc& font);
    void setFont(const QString& name, const FontDesc& font);
    // Removes the name from the list and the style's own section.
    void remove(const QString& name);

    static constexpr char kListSection[] = "Style";

private:
    bool isStyle(const QString& name) const;

    IniFile m_file;
};
