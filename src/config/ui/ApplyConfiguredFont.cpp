#include "config/ui/ApplyConfiguredFont.h"

#include "config/ConfiguredFont.h"

#include <QFont>
#include <QWidget>

void ApplyConfiguredFont(QWidget* window) {
    // The configured character set (DCharSet) stays in the settings only: a QFont has no
    // character set of its own, Qt picks glyphs per script from Unicode text.
    const ConfiguredFont configured = ConfiguredFont::Read();
    QFont font = window->font();
    font.setFamily(configured.name);
    font.setPointSize(configured.size);
    window->setFont(font);
}
