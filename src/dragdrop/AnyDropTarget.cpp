/*
 * Lets one widget at a time take drops through an event filter installed on it. What is dropped is
 * sorted into text, local files or a picture, and the matching signal is emitted with the global
 * drop position and the keyboard modifiers. setHandledTarget moves the filter and drop acceptance
 * from the old widget to the new one. eventFilter passes only that widget's events on, and every
 * drag is accepted, leaving the decision to the drop.
 */
#include "dragdrop/AnyDropTarget.h"

#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

namespace {

bool isText(const QString& format) {
    // Matches text/plain with or without parameters, for example text/plain;charset=utf-8.
    return format == QLatin1String("text/plain") || format.startsWith(QLatin1String("text/plain;"));
}

bool isPicture(const QString& format) {
    return format.startsWith(QLatin1String("image/")) ||
           format == QLatin1String("application/x-qt-image");
}

QStringList localFiles(const QMimeData& data) {
    QStringList files;
    // Non-local URLs are skipped, so a list of only web addresses gives an empty result.
    for (const QUrl& url : data.urls())
        if (url.isLocalFile())
            files << url.toLocalFile();
    return files;
}

// The picture as the platform hands it over, or else read from the first picture format's bytes.
QImage pictureOf(const QMimeData& data) {
    QImage picture = qvariant_cast<QImage>(data.imageData());
    // Formats that are not pictures are passed over, and a picture format whose bytes fail to
    // decode leaves the image null so the next one is tried.
    for (const QString& format : data.formats())
        if (picture.isNull() && isPicture(format))
            picture = QImage::fromData(data.data(format));
    return picture;
}

bool isBlank(const QString& text) {
    for (QChar c : text)
        if (c.unicode() > 32)
            return false;
    return true;
}

}  // namespace

AnyDropTarget::AnyDropTarget(QObject* parent) : QObject(parent) {}

void AnyDropTarget::setHandledTarget(QWidget* target) {
    // Setting the same widget again returns early, so its filter is never installed twice.
    if (target == m_target)
        return;
    if (m_target) {
        m_target->removeEventFilter(this);
        m_target->setAcceptDrops(false);
    }
    m_target = target;
    if (m_target) {
        m_target->setAcceptDrops(true);
        m_target->installEventFilter(this);
    }
}

AnyDropTarget::Kind AnyDropTarget::KindOf(const QMimeData& data) {
    // The first format that passes any of the three tests decides. For example, with image/png
    // listed before text/plain, the data counts as a picture.
    for (const QString& format : data.formats()) {
        if (isText(format))
            return Kind::Text;
        // A list of addresses counts as files only when it names files here.
        if (format == QLatin1String("text/uri-list") && !localFiles(data).isEmpty())
            return Kind::Files;
        if (isPicture(format))
            return Kind::Picture;
    }
    return Kind::None;
}

bool AnyDropTarget::eventFilter(QObject* watched, QEvent* event) {
    if (watched != m_target)
        return false;
    return takeDragEvent(m_target, event);
}

bool AnyDropTarget::takeDragEvent(QWidget* receiver, QEvent* event) {
    switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            // The copy effect whatever the data: what cannot be taken is refused at the drop.
            auto* drag = static_cast<QDragMoveEvent*>(event);
            drag->setDropAction(Qt::CopyAction);
            drag->accept();
            return true;
        }
        case QEvent::Drop: {
            auto* dropEvent = static_cast<QDropEvent*>(event);
            // Converted to global coordinates so handlers need not know which widget received the
            // drop.
            const QPoint position = receiver->mapToGlobal(dropEvent->position().toPoint());
            if (dropEvent->mimeData() &&
                drop(*dropEvent->mimeData(), position, dropEvent->modifiers())) {
                dropEvent->setDropAction(Qt::CopyAction);
                dropEvent->accept();
            } else {
                dropEvent->setDropAction(Qt::IgnoreAction);
                dropEvent->ignore();
            }
            // The event is consumed either way, so the widget's own drop handling never runs.
            return true;
        }
        default:
            return false;
    }
}

bool AnyDropTarget::drop(const QMimeData& data, const QPoint& position,
                         Qt::KeyboardModifiers modifiers) {
    switch (KindOf(data)) {
        case Kind::None:
            return false;
        case Kind::Files:
            emit filesDropped(position, modifiers, localFiles(data));
            return true;
        case Kind::Text: {
            const QString text = data.text();
            // Blank text still reports the drop as taken, so it is accepted with nothing emitted;
            // the same holds below for a picture that fails to decode.
            if (!isBlank(text))
                emit textDropped(position, modifiers, text);
            return true;
        }
        case Kind::Picture: {
            const QImage picture = pictureOf(data);
            if (!picture.isNull())
                emit pictureDropped(position, modifiers, picture);
            return true;
        }
    }
    return false;
}
