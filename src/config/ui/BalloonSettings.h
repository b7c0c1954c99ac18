#pragma once

class BalloonHints;
class BalloonTip;
class SettingsStore;

// The controls' hints show as balloons while AllowBHt says so, and the program's own hints stay
// HintTime long: both follow the settings as they stand, from now on.
void FollowBalloonSettings(const SettingsStore& settings, BalloonHints& hints, BalloonTip& tip);
