/*
 * Paints a label's text on a single line, working out the size at each paint so that a new text,
 * font or width is taken into account without further calls.
 */
#include "widgets/FittedLabel.h"

#include <QFontMetricsF>
#include <QPainter>

namespace pbz {

namespace {
constexpr double SmallestPoints = 6.5;
constexpr double Step = 0.25;
} // namespace

QFont FittedLabel::fittedFont() const
{
    QFont f = font();
    const double width = contentsRect().width();
    // The size is tested before each step, so it never drops below the minimum: 8.25 points allows
    // seven steps, to 6.5. Text still too wide then is cut off.
    while (f.pointSizeF() - Step >= SmallestPoints && QFontMetricsF(f).horizontalAdvance(text()) > width)
        f.setPointSizeF(f.pointSizeF() - Step);
    return f;
}

void FittedLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    drawFrame(&painter);
    painter.setFont(fittedFont());
    painter.setPen(palette().color(foregroundRole()));
    painter.drawText(contentsRect(), static_cast<int>(alignment()) | Qt::TextSingleLine, text());
}

} // namespace pbz
