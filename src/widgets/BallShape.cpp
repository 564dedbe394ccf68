/*
 * Paints one ball, choosing its fill at each paint so that a ball without a colour of its own
 * follows palette changes.
 */
#include "widgets/BallShape.h"

#include <QPainter>

namespace pbz {

BallShape::BallShape(const QColor &fill, const QString &accessibleName, QWidget *parent, bool ringed)
    : QWidget(parent)
    , m_fill(fill)
    , m_ringed(ringed)
{
    setAccessibleName(accessibleName);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

QColor BallShape::fillColour() const
{
    return m_fill.isValid() ? m_fill : palette().color(QPalette::Window);
}

void BallShape::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor line = palette().color(QPalette::WindowText);
    painter.setPen(QPen(line, 2));
    painter.setBrush(fillColour());
    // The 2-pixel pen is centred on its path, so an inset of 1 keeps the whole border inside the
    // widget.
    const QRectF circle = QRectF(rect()).adjusted(1, 1, -1, -1);
    painter.drawEllipse(circle);
    if (m_ringed) {
        painter.setPen(QPen(line, 1));
        painter.setBrush(Qt::NoBrush);
        // The border reaches 2 pixels in and the ring starts at 4, which leaves a 2-pixel gap.
        painter.drawEllipse(circle.adjusted(3.5, 3.5, -3.5, -3.5));
    }
}

} // namespace pbz
