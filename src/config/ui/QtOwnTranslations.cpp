/*
 * Keeps at most one translator of Qt's own catalogue installed in the application, chosen from a
 * pack's locale; follow swaps it, and the destructor takes it out.
 */
#include "config/ui/QtOwnTranslations.h"

#include <QCoreApplication>
#include <QHash>
#include <QLibraryInfo>
#include <QTranslator>

#include "config/Translation.h"

QtOwnTranslations::QtOwnTranslations(QString folder) : m_folder(std::move(folder)) {}

QtOwnTranslations::~QtOwnTranslations() {
    uninstall();
}

QString QtOwnTranslations::DefaultFolder() {
    return QLibraryInfo::path(QLibraryInfo::TranslationsPath);
}

// The pack's own locale key wins over its name.
QLocale QtOwnTranslations::LocaleOfPack(const QString& packName) {
    const QString named = ReadTranslation(QStringLiteral("locale")).trimmed();
    if (!named.isEmpty())
        return QLocale(named);
    static const QHash<QString, QString> kShipped = {
        {QStringLiteral("English(US)"), QStringLiteral("en_US")},
        {QStringLiteral("Deutsch"), QStringLiteral("de_DE")},
    };
    // A name outside this table, such as a pack of the user's own, falls back to English.
    return QLocale(kShipped.value(packName, QStringLiteral("en_US")));
}

bool QtOwnTranslations::follow(const QLocale& locale) {
    // Removed first, so a failed load leaves Qt's English texts rather than the previous language.
    uninstall();
    if (locale.language() == QLocale::English || locale.language() == QLocale::C)
        return false;
    auto translator = std::make_unique<QTranslator>();
    // "qtbase_de_DE", then "qtbase_de": the catalogues are named by language.
    if (!translator->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"), m_folder))
        return false;
    // Installed before ownership moves; m_translator then keeps it alive for as long as it is
    // installed.
    QCoreApplication::installTranslator(translator.get());
    m_translator = std::move(translator);
    return true;
}

void QtOwnTranslations::uninstall() {
    if (m_translator)
        QCoreApplication::removeTranslator(m_translator.get());
    m_translator.reset();
}
