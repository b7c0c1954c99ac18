#pragma once

#include <functional>

class Prompter;
class QWidget;

// Runs one user command; an error it raises (a database or file failure) ends the command and
// is shown to the user instead of ending the program.
void RunReportingErrors(Prompter& prompter, QWidget* owner, const std::function<void()>& command);
