/*
 * Translates between colour names and 32-bit colour values through one table that each call
 * searches from the top. IdentToColor compares names without regard to case; ColorToIdent matches
 * the value exactly, so a colour with no entry, such as a custom RGB value, gives false and the
 * caller must write it as a number. Neither function touches its output on failure.
 */
#include "config/ColorIdents.h"

#include <iterator>

namespace {

struct ColorIdent {
    quint32 value;
    const char* name;
};

// System colours carry this high byte with their index in the low bits: clMenu is 0xFF000004.
constexpr quint32 kSystemColor = 0xFF000000u;

// Every value appears once, so ColorToIdent's first match is unique. System index 25 has no entry,
// so 0xFF000019 has no name.
constexpr ColorIdent kColors[] = {
    {0x00000000u, "clBlack"},
    {0x00000080u, "clMaroon"},
    {0x00008000u, "clGreen"},
    {0x00008080u, "clOlive"},
    {0x00800000u, "clNavy"},
    {0x00800080u, "clPurple"},
    {0x00808000u, "clTeal"},
    {0x00808080u, "clGray"},
    {0x00C0C0C0u, "clSilver"},
    {0x000000FFu, "clRed"},
    {0x0000FF00u, "clLime"},
    {0x0000FFFFu, "clYellow"},
    {0x00FF0000u, "clBlue"},
    {0x00FF00FFu, "clFuchsia"},
    {0x00FFFF00u, "clAqua"},
    {0x00FFFFFFu, "clWhite"},
    {0x00C0DCC0u, "clMoneyGreen"},
    {0x00F0CAA6u, "clSkyBlue"},
    {0x00F0FBFFu, "clCream"},
    {0x00A4A0A0u, "clMedGray"},
    {0x1FFFFFFFu, "clNone"},
    {0x20000000u, "clDefault"},
    {kSystemColor | 0, "clScrollBar"},
    {kSystemColor | 1, "clBackground"},
    {kSystemColor | 2, "clActiveCaption"},
    {kSystemColor | 3, "clInactiveCaption"},
    {kSystemColor | 4, "clMenu"},
    {kSystemColor | 5, "clWindow"},
    {kSystemColor | 6, "clWindowFrame"},
    {kSystemColor | 7, "clMenuText"},
    {kSystemColor | 8, "clWindowText"},
    {kSystemColor | 9, "clCaptionText"},
    {kSystemColor | 10, "clActiveBorder"},
    {kSystemColor | 11, "clInactiveBorder"},
    {kSystemColor | 12, "clAppWorkSpace"},
    {kSystemColor | 13, "clHighlight"},
    {kSystemColor | 14, "clHighlightText"},
    {kSystemColor | 15, "clBtnFace"},
    {kSystemColor | 16, "clBtnShadow"},
    {kSystemColor | 17, "clGrayText"},
    {kSystemColor | 18, "clBtnText"},
    {kSystemColor | 19, "clInactiveCaptionText"},
    {kSystemColor | 20, "clBtnHighlight"},
    {kSystemColor | 21, "cl3DDkShadow"},
    {kSystemColor | 22, "cl3DLight"},
    {kSystemColor | 23, "clInfoText"},
    {kSystemColor | 24, "clInfoBk"},
    {kSystemColor | 26, "clHotLight"},
    {kSystemColor | 27, "clGradientActiveCaption"},
    {kSystemColor | 28, "clGradientInactiveCaption"},
    {kSystemColor | 29, "clMenuHighlight"},
    {kSystemColor | 30, "clMenuBar"},
};

// Keeps the table in step with the count of 52 the header states; adding or dropping an entry
// fails the build until both agree.
static_assert(std::size(kColors) == 52);

}  // namespace

bool ColorToIdent(quint32 color, QString* ident) {
    for (const ColorIdent& entry : kColors) {
        if (entry.value != color)
            continue;
        *ident = QLatin1String(entry.name);
        return true;
    }
    return false;
}

bool IdentToColor(const QString& ident, quint32* color) {
    for (const ColorIdent& entry : kColors) {
        if (ident.compare(QLatin1String(entry.name), Qt::CaseInsensitive) != 0)
            continue;
        *color = entry.value;
        return true;
    }
    return false;
}
