#include "widgets/BallShape.h"

#include <QPainter>

namespace pbz {

BallShape::BallShape(const QColor &fill, const QString &accessibleName, QWidget *parent)
    : QWidget(parent)
    , m_fill(fill)
{
    setAccessibleName(accessibleName);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void BallShape::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, 2));
    painter.setBrush(m_fill.isValid() ? m_fill : palette().color(QPalette::Window));
    painter.drawEllipse(QRectF(rect()).adjusted(1, 1, -1, -1));
}

} // namespace pbz
