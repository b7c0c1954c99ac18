#pragma once

#include <QColor>
#include <QToolButton>

// The text colour button: a click colours the text with the colour shown in the bar under its
// icon; its arrow opens the colour choice, whose colour the bar then shows.
class TextColorButton final : public QToolButton {
    Q_OBJECT
public:
    TextColorButton(const QIcon& icon, QWidget* parent);

    QColor color() const { return m_color; }
    void setColor(const QColor& color);

signals:
    void colorApplied(const QColor& color);

private:
    QIcon m_icon;
    QColor m_color = Qt::red;
};
