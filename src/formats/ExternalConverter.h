#pragma once

#include <QByteArray>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

// Runs a converter program (LibreOffice, antiword) found on PATH: started directly with an
// argument list, never through a shell, in a process group of its own so that a converter that
// outlives its time limit is killed together with the processes it started.
namespace ExternalConverter {

struct Result {
    bool ok = false;    // ran to its end by itself and returned status 0
    QByteArray output;  // its standard output
    QString error;      // why it failed, for a message
};

// The environment a converter runs in: the program's own, less FOLIONEST_PASSWORD, which is
// no converter's business.
QProcessEnvironment Environment();

// The program's full path when it is on PATH, else empty.
QString Find(const QString& program);

Result Run(const QString& programPath, const QStringList& arguments, int timeLimitMs,
           const QString& workingFolder = QString());

}  // namespace ExternalConverter
