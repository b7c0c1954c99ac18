#pragma once

#include <QImage>
#include <QObject>
#include <QVariant>

class QTextEdit;
class QWidget;

// Draws the document's background picture under the text where the document's layout does
// not: stretched over the window, centred in it, or tiled fixed to it while the text scrolls.
class BackgroundPainter final : public QObject {
    Q_OBJECT
public:
    // Watches the editor's viewport; owned by the editor.
    explicit BackgroundPainter(QTextEdit& editor);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void paint();
    void repaintFixedPicture();
    // The picture, decoded once for as long as the document keeps the same resource.
    QImage decoded(const QString& name);

    QTextEdit& m_editor;
    // Compared with, never called: events still come while the editor is being destroyed.
    QWidget* m_viewport;
    // Held, so that the bytes cannot be freed and their address taken by other bytes.
    QVariant m_cachedResource;
    QImage m_cached;
};
