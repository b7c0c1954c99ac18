#pragma once

#include <QWidget>

class QLabel;
class QTimer;

// A balloon with a title and a text, pointing at a control or a place on the screen; it hides
// itself after its display time (the setting HintTime) or at a click.
class BalloonTip : public QWidget {
    Q_OBJECT
public:
    explicit BalloonTip(QWidget* parent = nullptr);

    void setDisplayTime(int milliseconds);
    int displayTime() const;
    // Widest the text may grow before it wraps.
    void setTextWidth(int pixels);

    // Below the anchor's centre.
    void showFor(QWidget* anchor, const QString& title, const QString& text);
    void showAt(const QPoint& globalPos, const QString& title, const QString& text);

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    QLabel* m_title = nullptr;
    QLabel* m_text = nullptr;
    QTimer* m_hideTimer = nullptr;
};
