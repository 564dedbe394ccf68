/*
 * Limits repaints of fast-changing text: setText() repaints directly when a frame has passed, and
 * otherwise leaves it to one single-shot timer.
 */
#include "widgets/ProgressLabel.h"

#include <QAccessible>
#include <QPainter>

namespace pbz {

namespace {
constexpr int FrameMs = 16;
}

ProgressLabel::ProgressLabel(QWidget *parent)
    : QWidget(parent)
{
    m_pending.setSingleShot(true);
    connect(&m_pending, &QTimer::timeout, this, &ProgressLabel::repaintNow);
    // Started here because setText() reads the elapsed time before any repaint has happened.
    m_sinceRepaint.start();
}

void ProgressLabel::setText(const QString &text)
{
    m_text = text;
    emit textChanged(m_text);
    // The waiting repaint will pick up the newest m_text, so texts set in between need no timer of
    // their own. A text set 5 ms after a repaint waits 11 ms.
    if (m_pending.isActive())
        return;
    const qint64 elapsed = m_sinceRepaint.elapsed();
    if (elapsed >= FrameMs)
        repaintNow();
    else
        m_pending.start(static_cast<int>(FrameMs - elapsed));
}

void ProgressLabel::repaintNow()
{
    m_sinceRepaint.restart();
    // An unchanged text is not announced to screen readers again.
    if (m_shownText != m_text) {
        m_shownText = m_text;
        if (QAccessible::isActive()) {
            QAccessibleEvent event(this, QAccessible::NameChanged);
            QAccessible::updateAccessibility(&event);
        }
    }
    update();
}

QSize ProgressLabel::sizeHint() const
{
    return fontMetrics().size(Qt::TextSingleLine, m_text);
}

void ProgressLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, m_text);
}

} // namespace pbz
