/*
 * The desktop opener passes the result of QDesktopServices::openUrl through.
 */
#include "help/UrlOpener.h"

#include <QDesktopServices>

UrlOpener DesktopUrlOpener() {
    return [](const QUrl& url) { return QDesktopServices::openUrl(url); };
}
