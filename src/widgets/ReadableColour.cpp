#include "widgets/ReadableColour.h"

#include <QEvent>
#include <QPointer>
#include <QWidget>
#include <algorithm>
#include <cmath>

namespace pbz {

namespace {

double linear(double channel)
{
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

QColor mix(const QColor &from, const QColor &to, double t)
{
    const auto channel = [t](int a, int b) { return static_cast<int>(std::lround(a + (b - a) * t)); };
    return QColor(channel(from.red(), to.red()), channel(from.green(), to.green()), channel(from.blue(), to.blue()));
}

// Sets the readable colour now, and again after every change of the palette (deferred, so
// that the parent has taken its new palette first). Setting it changes the palette once
// more; the second time around nothing differs and nothing is set.
class ReadableText : public QObject {
public:
    ReadableText(QWidget *widget, QPalette::ColorRole role, const QColor &preferred, const QColor &fill, double minimum,
                 bool fillBase)
        : QObject(widget)
        , m_widget(widget)
        , m_role(role)
        , m_preferred(preferred)
        , m_fill(fill)
        , m_minimum(minimum)
        , m_fillBase(fillBase)
    {
        widget->installEventFilter(this);
        apply();
    }

    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::PaletteChange || event->type() == QEvent::ApplicationPaletteChange ||
            event->type() == QEvent::ParentChange)
            QMetaObject::invokeMethod(this, &ReadableText::apply, Qt::QueuedConnection);
        return false;
    }

private:
    void apply()
    {
        const QWidget *behind = m_widget->parentWidget() ? m_widget->parentWidget() : m_widget.data();
        const QColor background = m_fill.isValid() ? m_fill : behind->palette().color(QPalette::Window);
        const QColor text = readableOn(background, m_preferred, m_minimum);
        QPalette pal = m_widget->palette();
        for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
            pal.setColor(group, m_role, text);
            if (m_fillBase)
                pal.setColor(group, QPalette::Base, background);
        }
        if (pal != m_widget->palette())
            m_widget->setPalette(pal);
    }

    QPointer<QWidget> m_widget;
    QPalette::ColorRole m_role;
    QColor m_preferred;
    QColor m_fill;
    double m_minimum;
    bool m_fillBase;
};

} // namespace

double relativeLuminance(const QColor &colour)
{
    const QColor rgb = colour.toRgb();
    return 0.2126 * linear(rgb.redF()) + 0.7152 * linear(rgb.greenF()) + 0.0722 * linear(rgb.blueF());
}

double contrastRatio(const QColor &a, const QColor &b)
{
    const double la = relativeLuminance(a);
    const double lb = relativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor readableOn(const QColor &background, const QColor &preferred, double minimum)
{
    if (contrastRatio(preferred, background) >= minimum)
        return preferred;
    const QColor white(Qt::white);
    const QColor black(Qt::black);
    const QColor target = contrastRatio(white, background) >= contrastRatio(black, background) ? white : black;
    // Moving toward the target the contrast may first fall (while the colour passes the
    // background's luminance) and then only rises: the readable mixes form one interval
    // ending at the target. Find where it starts.
    double low = 0;
    double high = 1;
    for (int i = 0; i < 20; ++i) {
        const double t = (low + high) / 2;
        (contrastRatio(mix(preferred, target, t), background) >= minimum ? high : low) = t;
    }
    return mix(preferred, target, high);
}

void keepReadable(QWidget *widget, QPalette::ColorRole role, const QColor &preferred, const QColor &fill,
                  double minimum, bool fillBase)
{
    new ReadableText(widget, role, preferred, fill, minimum, fillBase);
}

} // namespace pbz
