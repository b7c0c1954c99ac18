#pragma once

#include <QString>

// The language pack whose texts ReadTranslation gives, for as long as this object lives. The
// program owns one and points it at the pack the user chose; a test or a tool owns its own. One
// made while another is in use takes over until it ends, then the earlier one is in use again.
// Without any, ReadTranslation gives empty texts.
class LanguagePackInUse {
public:
    explicit LanguagePackInUse(const QString& file = QString());
    ~LanguagePackInUse();
    LanguagePackInUse(const LanguagePackInUse&) = delete;
    LanguagePackInUse& operator=(const LanguagePackInUse&) = delete;

    // Another pack, as when the user chooses another language.
    void setFile(const QString& file);
    QString file() const;

    // The pack file of the one made last of those alive; empty when none is. Safe to call from
    // worker threads.
    static QString CurrentFile();

private:
    QString m_file;
};
