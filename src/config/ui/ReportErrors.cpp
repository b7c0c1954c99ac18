#include "config/ui/ReportErrors.h"

#include "config/Translation.h"
#include "config/ui/Prompter.h"

void RunReportingErrors(Prompter& prompter, QWidget* owner, const std::function<void()>& command) {
    try {
        command();
    } catch (const std::exception& error) {
        prompter.message(owner, ReadTranslation(QStringLiteral("err_Title")),
                         QString::fromUtf8(error.what()), Prompter::Icon::Error);
    }
}
