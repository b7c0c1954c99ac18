#include "app/BundledIcons.h"

#include <QIcon>
#include <QStringList>

void UseBundledIcons() {
    // The resource lives in a static library: it is registered by hand.
    Q_INIT_RESOURCE(folionest_icons);
    QIcon::setThemeSearchPaths({QStringLiteral(":/icons")});
    QIcon::setThemeName(QStringLiteral("folionest"));
}
