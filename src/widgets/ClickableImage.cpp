/*
 * Turns a left-button release inside the picture into clicked(); moving off the picture before
 * letting go cancels the click.
 */
#include "widgets/ClickableImage.h"

#include <QMouseEvent>

namespace pbz {

ClickableImage::ClickableImage(QWidget *parent)
    : QLabel(parent)
{
    setCursor(Qt::PointingHandCursor);
}

void ClickableImage::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
    QLabel::mouseReleaseEvent(event);
}

} // namespace pbz
