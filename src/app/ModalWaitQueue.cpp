#include "app/ModalWaitQueue.h"

#include <QGuiApplication>
#include <QTimer>
#include <QWindow>

void ModalWaitQueue::run(std::function<void()> task) {
    m_tasks.push_back(std::move(task));
    runWaiting();
}

void ModalWaitQueue::runWaiting() {
    if (m_running)
        return;  // the task running now takes the next one when it is done
    while (!m_tasks.empty()) {
        if (QWindow* modal = QGuiApplication::modalWindow()) {
            watch(modal);
            return;
        }
        const std::function<void()> task = std::move(m_tasks.front());
        m_tasks.pop_front();
        m_running = true;
        task();
        m_running = false;
    }
}

void ModalWaitQueue::watch(QWindow* modal) {
    if (modal == m_watched)
        return;
    if (m_watched)
        disconnect(m_watched, nullptr, this, nullptr);
    m_watched = modal;
    // From the event queue: the box's exec() returns and its caller goes on first.
    const auto later = [this] { QTimer::singleShot(0, this, &ModalWaitQueue::runWaiting); };
    connect(modal, &QWindow::visibleChanged, this, [later](bool visible) {
        if (!visible)
            later();
    });
    connect(modal, &QObject::destroyed, this, later);
}
