#pragma once

class AppPaths;
class Prompter;
class QWidget;

// The tip of the day as offered when the main window is first activated.
namespace TipOfTheDay {

// Shows the tip window modally when the setting showtip is on; true when it was shown.
bool ShowAtStartup(Prompter& prompter, const AppPaths& paths, QWidget* owner);

}  // namespace TipOfTheDay
