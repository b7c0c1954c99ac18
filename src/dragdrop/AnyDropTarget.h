#pragma once

#include <QImage>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QStringList>
#include <QWidget>

class QMimeData;

// Makes one widget a target for text, file lists and pictures dragged from other programs.
// The first format the drag offers that is text, a list of local files or a picture decides
// the kind of the drop; others are passed over. While dragging, the copy effect is offered for
// anything; a drop of no known kind is refused. Drags inside the program's own views (moving
// tree nodes) do not come here.
class AnyDropTarget final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AnyDropTarget)
public:
    enum class Kind { None, Text, Files, Picture };

    explicit AnyDropTarget(QObject* parent = nullptr);

    // The widget that takes drops (nullptr: none); the one before takes none any more. A
    // destroyed widget is let go.
    void setHandledTarget(QWidget* target);
    QWidget* handledTarget() const { return m_target; }

    static Kind KindOf(const QMimeData& data);

    // Answers a drag event from another program that reached receiver, by the rules above; for
    // a widget that takes its own views' drags itself and hands the others here. False for an
    // event that is no drag event.
    bool takeDragEvent(QWidget* receiver, QEvent* event);

signals:
    // position in screen coordinates; the files in the order the source lists them.
    void filesDropped(const QPoint& position, Qt::KeyboardModifiers modifiers,
                      const QStringList& files);
    // Only text that is not blank; passed as it came.
    void textDropped(const QPoint& position, Qt::KeyboardModifiers modifiers, const QString& text);
    void pictureDropped(const QPoint& position, Qt::KeyboardModifiers modifiers,
                        const QImage& picture);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool drop(const QMimeData& data, const QPoint& position, Qt::KeyboardModifiers modifiers);

    QPointer<QWidget> m_target;
};
