#pragma once

#include <QLocale>
#include <QString>
#include <memory>

class QTranslator;

// Qt's own texts (the standard buttons of message boxes, the file dialogs, the edit menus of
// text boxes) in the language of the pack shown, from Qt's translation catalogue for the pack's
// locale. Without the catalogue (the translations package is not installed, or the language has
// none) Qt's English texts stay.
class QtOwnTranslations final {
public:
    explicit QtOwnTranslations(QString folder = DefaultFolder());
    ~QtOwnTranslations();
    QtOwnTranslations(const QtOwnTranslations&) = delete;
    QtOwnTranslations& operator=(const QtOwnTranslations&) = delete;

    // Where Qt's catalogues are installed.
    static QString DefaultFolder();
    // The locale a pack is written in: its key `locale` ("de_DE"), or for the packs that come
    // with the program and older copies of them without the key, the one its name stands for;
    // English otherwise.
    static QLocale LocaleOfPack(const QString& packName);

    // Puts the catalogue for locale in place of the one installed before; false when there is
    // none for it (English needs none).
    bool follow(const QLocale& locale);

private:
    void uninstall();

    QString m_folder;
    std::unique_ptr<QTranslator> m_translator;
};
