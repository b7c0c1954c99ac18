#pragma once

#include <QObject>

class QSocketNotifier;

// SIGTERM, SIGHUP and SIGINT (a logout, a closed terminal, Ctrl+C, a system shutdown) reach the
// program as the signal terminationRequested, on the event loop, instead of ending it on the
// spot: the program then ends as File > Exit would, keeping unsaved changes for the next start.
// One per process; the signals' earlier handling comes back when it is destroyed.
class TerminationSignals final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TerminationSignals)
public:
    explicit TerminationSignals(QObject* parent = nullptr);
    ~TerminationSignals() override;

signals:
    void terminationRequested(int signalNumber);

private:
    void readSignal();

    QSocketNotifier* m_notifier = nullptr;
};
