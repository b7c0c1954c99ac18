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
    // Blinking text shows for half a second and hides for half a second while it scrolls.
    void setBlinking(bool on);
    bool isBlinking() const { return m_blinking; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_text;
    int m_offset = 0;
    int m_ticks = 0;
    bool m_blinking = false;
    QTimer m_timer;
};
