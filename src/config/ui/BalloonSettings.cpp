/*
 * Makes the balloon hints switch and the tip's display time follow the settings store, first from
 * current() and then from each changed() emission.
 */
#include "config/ui/BalloonSettings.h"

#include "config/SettingsStore.h"
#include "config/ui/BalloonHints.h"
#include "config/ui/BalloonTip.h"

void FollowBalloonSettings(const SettingsStore& settings, BalloonHints& hints, BalloonTip& tip) {
    hints.setEnabled(settings.current().allowBalloonHints);
    tip.setDisplayTime(settings.current().hintTimeMs);
    // The objects receiving the settings are the connection contexts, so each connection ends when
    // its object is destroyed.
    QObject::connect(&settings, &SettingsStore::changed, &hints,
                     [&hints](const Settings& now) { hints.setEnabled(now.allowBalloonHints); });
    QObject::connect(&settings, &SettingsStore::changed, &tip,
                     [&tip](const Settings& now) { tip.setDisplayTime(now.hintTimeMs); });
}
