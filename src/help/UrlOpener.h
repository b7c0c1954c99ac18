#pragma once

#include <QUrl>
#include <functional>

// Hands an address to the desktop's default handler (browser, mail program, viewer); false when
// none took it. Tests put a recorder in its place.
using UrlOpener = std::function<bool(const QUrl&)>;

UrlOpener DesktopUrlOpener();
