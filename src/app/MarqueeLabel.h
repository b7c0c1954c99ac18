/*
 * Declares a widget that paints its own text, keeping that text, a horizontal offset and a timer
 * whose ticks can move it along.
 */
#pragma once

#include <QTimer>
#include <QWidget>

// A status pane whose text scrolls across it.
class MarqueeLabel : public QWidget {
    Q_OBJECT
public:
    explicit MarqueeLabel(QWidget* parent = nullptr);
    void setText(const QString& text);
    const QString& text() const { return m_text; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_text;
    int m_offset = 0;
    QTimer m_timer;
};
