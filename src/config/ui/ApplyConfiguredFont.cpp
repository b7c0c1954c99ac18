#include "config/ui/ApplyConfiguredFont.h"

#include "config/ConfiguredFont.h"

#include <QFont>
#include <QWidget>

void ApplyConfiguredFont(QWidget* window) {
    // The configured character set (DCharSet) stays in the settings only: a QFont has no
    // character set of its own, Qt picks glyphs per script from Unicode text.
    QFont font = window->font();
    font.setFamily(ConfiguredFontName());
    const int size = ConfiguredFontSize();
    if (size > 0)
        font.setPointSize(size);  // QFont refuses sizes below 1
    window->setFont(font);
}
