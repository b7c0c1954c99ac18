#pragma once

#include <QList>
#include <QObject>
#include <functional>

class QWidget;

// F6 and Shift+F6 move the keyboard focus from one part of the window to the next or the
// previous one, as desktop programs do; Tab stays within a part (the editor keeps it).
class FocusCycle final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FocusCycle)
public:
    struct Part {
        QWidget* area = nullptr;          // holding the focus anywhere in it counts as being there
        QWidget* target = nullptr;        // what gets the focus
        std::function<bool()> reachable;  // the part shows (its panel is not collapsed)
        std::function<void()> bringToView;  // e.g. the tab holding it made current
    };

    FocusCycle(QWidget* window, QList<Part> parts);

    void move(bool forward);

private:
    int partWithFocus() const;

    QWidget* m_window;
    QList<Part> m_parts;
};
