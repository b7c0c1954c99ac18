#include "editor/styles/TextStyleStore.h"

namespace {

const QString kList = QString::fromLatin1(TextStyleStore::kListSection);
const QString kFontKey = QStringLiteral("font");
const QString kStyleValue = QStringLiteral("Style");

}  // namespace

QStringList TextStyleStore::names() const {
    return m_file.sectionKeys(kList);
}

QString TextStyleStore::fontText(const QString& name) const {
    return m_file.readString(name.trimmed(), kFontKey);
}

FontDesc TextStyleStore::font(const QString& name) const {
    FontDesc font;
    const QString text = fontText(name);
    try {
        if (!text.isEmpty())
            StringToFont(text, font);
    } catch (const FontStringError&) {
        // An unreadable colour: the fields before it stay applied.
    }
    return font;
}

bool TextStyleStore::isStyle(const QString& name) const {
    return names().contains(name, Qt::CaseInsensitive);
}

TextStyleStore::NameCheck TextStyleStore::check(const QString& name) const {
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        return NameCheck::Blank;
    for (QChar c : trimmed)
        if (c == QLatin1Char('=') || c == QLatin1Char('[') || c == QLatin1Char(']') ||
            c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QChar::LineSeparator ||
            c == QChar::ParagraphSeparator)
            return NameCheck::BadLetter;
    // A key line starting with ";" is a comment: the style would be written and never read.
    if (trimmed.front() == QLatin1Char(';'))
        return NameCheck::BadLetter;
    if (trimmed.compare(QLatin1String("Option"), Qt::CaseInsensitive) == 0 ||
        trimmed.compare(kList, Qt::CaseInsensitive) == 0)
        return NameCheck::Taken;
    // A section that is not a style's holds other settings.
    if (m_file.hasSection(trimmed) && !isStyle(trimmed))
        return NameCheck::Taken;
    return NameCheck::Fits;
}

void TextStyleStore::add(const QString& name, const FontDesc& font) {
    const QString trimmed = name.trimmed();
    m_file.writeString(kList, trimmed, kStyleValue);
    m_file.writeString(trimmed, kFontKey, FontToString(font));
}

void TextStyleStore::setFont(const QString& name, const FontDesc& font) {
    m_file.writeString(name.trimmed(), kFontKey, FontToString(font));
}

void TextStyleStore::remove(const QString& name) {
    const QString trimmed = name.trimmed();
    if (!isStyle(trimmed))
        return;
    // A listed name that could never have been a style's (a hand-made entry "Option", say)
    // leaves that section alone.
    const NameCheck fits = check(trimmed);
    m_file.deleteKey(kList, trimmed);
    if (fits == NameCheck::Fits && m_file.hasSection(trimmed))
        m_file.eraseSection(trimmed);
}
