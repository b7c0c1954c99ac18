/*
 * Reads the settings and returns false without showing anything when showtip is off. Otherwise it
 * fills the tip source and runs the dialog modally through the prompter. The source holds the
 * language file, the config path, a wider indent when useUnicode is on, and a fallback line naming
 * the web site.
 */
#include "help/TipOfTheDay.h"

#include "config/AppPaths.h"
#include "config/Settings.h"
#include "config/ui/Prompter.h"
#include "help/TipDialog.h"

namespace TipOfTheDay {

bool ShowAtStartup(Prompter& prompter, const AppPaths& paths, QWidget* owner) {
    const Settings settings = Settings::Read(paths);
    if (!settings.showTip)
        return false;
    const TipDialog::Source source{
        settings.languageFile, paths.configIni(),
        settings.useUnicode ? QStringLiteral("    ") : QStringLiteral("  "),
        QStringLiteral("News, help and more tips: %1").arg(settings.webSite)};
    // The check box starts ticked, since showTip is true here.
    TipDialog dialog(source, settings.showTip, owner);
    prompter.runDialog(dialog);
    return true;
}

}  // namespace TipOfTheDay
