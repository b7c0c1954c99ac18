#pragma once

class AppPaths;
class Prompter;
class QApplication;

// The program's way in and out: single instance, splash, main window, message loop.
// Returns the process exit status.
int RunProgram(QApplication& app, const AppPaths& paths, Prompter& prompter);
