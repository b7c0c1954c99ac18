/*
 * Finds and runs an external converter program and reports how it ended. Run starts the program
 * without a shell. Its standard input comes from the null device and its environment from
 * Environment. Run then waits up to the time limit, first for the start and then for the end, and
 * kills the program's whole process group when either wait fails. Standard output is kept only
 * after a finish within the limit. A crash or a non-zero status becomes the error; a non-zero
 * status also carries the tail of the program's error output.
 */
#include "formats/ExternalConverter.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <signal.h>
#include <unistd.h>

namespace {

constexpr int kReasonBytes = 300;

QString programName(const QString& path) {
    return QFileInfo(path).fileName();
}

// The last words the program wrote to its error output, for the reason of a failure.
QString errorOutputOf(QProcess& process) {
    const QString text = QString::fromLocal8Bit(process.readAllStandardError()).trimmed();
    // Only the last kReasonBytes characters are kept, so a long error output is cut down to its
    // final words.
    return text.length() > kReasonBytes ? text.right(kReasonBytes) : text;
}

// Only while the converter itself still runs: its process id then still names its group.
void killGroup(QProcess& process) {
    const qint64 pid = process.processId();
    // A negative id sends the signal to the whole group. The pid > 1 check keeps out 0 and 1,
    // which as -0 and -1 would reach the caller's own group or every process.
    if (process.state() != QProcess::NotRunning && pid > 1)
        ::kill(-static_cast<pid_t>(pid), SIGKILL);
    process.kill();
    // Waits with no limit, so the process has ended before Run returns and the QProcess goes.
    process.waitForFinished(-1);
}

}  // namespace

namespace ExternalConverter {

QProcessEnvironment Environment() {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("FOLIONEST_PASSWORD"));
    return environment;
}

QString Find(const QString& program) {
    return QStandardPaths::findExecutable(program);
}

Result Run(const QString& programPath, const QStringList& arguments, int timeLimitMs,
           const QString& workingFolder) {
    Result result;
    const QString name = programName(programPath);
    QProcess process;
    process.setProgram(programPath);
    process.setArguments(arguments);
    process.setStandardInputFile(QProcess::nullDevice());
    process.setProcessEnvironment(ExternalConverter::Environment());
    if (!workingFolder.isEmpty())
        process.setWorkingDirectory(workingFolder);
    // Its own process group, so the whole group can be killed at the time limit.
    process.setChildProcessModifier([] { ::setpgid(0, 0); });
    process.start();
    if (!process.waitForStarted(timeLimitMs)) {
        result.error =
            QStringLiteral("%1 could not be started: %2").arg(name, process.errorString());
        killGroup(process);
        return result;
    }
    if (!process.waitForFinished(timeLimitMs)) {
        killGroup(process);
        result.error = QStringLiteral("%1 did not finish within %2 seconds")
                           .arg(name)
                           .arg(timeLimitMs / 1000.0);
        return result;
    }
    result.output = process.readAllStandardOutput();
    if (process.exitStatus() == QProcess::CrashExit) {
        result.error = QStringLiteral("%1 crashed").arg(name);
        return result;
    }
    if (process.exitCode() != 0) {
        const QString said = errorOutputOf(process);
        result.error = QStringLiteral("%1 failed (status %2)%3")
                           .arg(name)
                           .arg(process.exitCode())
                           .arg(said.isEmpty() ? QString() : QStringLiteral(": ") + said);
        return result;
    }
    result.ok = true;
    return result;
}

}  // namespace ExternalConverter
