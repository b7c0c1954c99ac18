#pragma once

#include <QColor>
#include <QToolButton>

// The text colour button: a click colours the text with the colour shown in the bar under its
// icon (17 x 5 pixels, black at first); its arrow opens the colour choice. Two quick clicks are
// two clicks.
class TextColorButton final : public QToolButton {
    Q_OBJECT
public:
    TextColorButton(const QIcon& icon, QWidget* parent);

    QColor color() const { return m_color; }
    void setColor(const QColor& color);

signals:
    void colorApplied(const QColor& color);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    QColor m_color = Qt::black;
};
