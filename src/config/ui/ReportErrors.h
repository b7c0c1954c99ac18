#pragma once

#include <QString>
#include <exception>
#include <functional>

class Prompter;
class QWidget;

// Runs one user command; an error it raises (a database or file failure) ends the command and
// is shown to the user instead of ending the program, in describe's words when given.
void RunReportingErrors(Prompter& prompter, QWidget* owner, const std::function<void()>& command,
                        const std::function<QString(const std::exception&)>& describe = {});
