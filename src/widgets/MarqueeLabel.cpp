/*
 * Scrolls text from the right edge leftward by one pixel per 50 ms tick and, while blinking, skips
 * painting for the second half of each 20-tick cycle.
 */
#include "widgets/MarqueeLabel.h"

#include <QPainter>

namespace {
constexpr int kTicksPerBlink = 10;  // ticks of 50 ms: half a second shown, half hidden
}  // namespace

MarqueeLabel::MarqueeLabel(QWidget* parent) : QWidget(parent) {
    connect(&m_timer, &QTimer::timeout, this, [this] {
        // The offset wraps at width plus text width, so the text enters at the right edge and
        // leaves fully past the left edge before starting again.
        const int span = width() + fontMetrics().horizontalAdvance(m_text);
        m_offset = span > 0 ? (m_offset + 1) % span : 0;
        m_ticks = (m_ticks + 1) % (2 * kTicksPerBlink);
        update();
    });
    m_timer.start(50);
}

void MarqueeLabel::setBlinking(bool on) {
    m_blinking = on;
    update();
}

void MarqueeLabel::setText(const QString& text) {
    m_text = text;
    update();
}

QSize MarqueeLabel::sizeHint() const {
    return {145, fontMetrics().height() + 4};
}

void MarqueeLabel::paintEvent(QPaintEvent*) {
    if (m_blinking && m_ticks >= kTicksPerBlink)
        return;
    QPainter painter(this);
    painter.setPen(QColor(0x80, 0x80, 0x00));  // olive
    const int x = width() - m_offset;
    painter.drawText(QRect(x, 0, fontMetrics().horizontalAdvance(m_text) + 4, height()),
                     Qt::AlignVCenter | Qt::AlignLeft, m_text);
}
