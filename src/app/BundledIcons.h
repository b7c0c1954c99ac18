#pragma once

// Makes the icons shipped inside the program the icon theme every QIcon::fromTheme() draws
// from, so the window looks the same on every desktop and never lacks an icon.
void UseBundledIcons();
