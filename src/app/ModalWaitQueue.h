#pragma once

#include <QObject>
#include <QPointer>
#include <deque>
#include <functional>

class QWindow;

// Runs what the drop window hands over at once, or, while a modal box or dialog is open, once
// it has closed and the code that opened it has gone on: what was dropped meanwhile must not
// change the document under a question about it. Tasks run one at a time in the order they
// came; one that arrives while another runs waits for it.
class ModalWaitQueue final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ModalWaitQueue)
public:
    explicit ModalWaitQueue(QObject* parent = nullptr) : QObject(parent) {}

    void run(std::function<void()> task);
    bool waiting() const { return !m_tasks.empty(); }

private:
    void runWaiting();
    void watch(QWindow* modal);

    std::deque<std::function<void()>> m_tasks;
    QPointer<QWindow> m_watched;
    bool m_running = false;
};
