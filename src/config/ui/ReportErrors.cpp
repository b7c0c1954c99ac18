/*
 * Runs a command and turns any std::exception it throws into an error box titled by the err_Title
 * translation; other thrown types pass through.
 */
#include "config/ui/ReportErrors.h"

#include "config/Translation.h"
#include "config/ui/Prompter.h"

void RunReportingErrors(Prompter& prompter, QWidget* owner, const std::function<void()>& command,
                        const std::function<QString(const std::exception&)>& describe) {
    try {
        command();
    } catch (const std::exception& error) {
        prompter.message(owner, ReadTranslation(QStringLiteral("err_Title")),
                         describe ? describe(error) : QString::fromUtf8(error.what()),
                         Prompter::Icon::Error);
    }
}
