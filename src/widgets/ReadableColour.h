#pragma once

#include <QColor>
#include <QPalette>

class QWidget;

namespace pbz {

// Text needs this contrast with what lies behind it; large text (18 point, or 14 point
// bold) needs LargeTextContrast.
inline constexpr double TextContrast = 4.5;
inline constexpr double LargeTextContrast = 3.0;

// The relative luminance of a colour (0 for black to 1 for white) and the contrast ratio
// of two colours (1 to 21), as the web's accessibility guidelines define them.
double relativeLuminance(const QColor &colour);
double contrastRatio(const QColor &a, const QColor &b);

// `preferred` when it has at least `minimum` contrast with `background`; otherwise the
// colour nearest to it, on the way to white or black (whichever stands out more from the
// background), that has.
QColor readableOn(const QColor &background, const QColor &preferred, double minimum = TextContrast);

// Gives `widget` the text colour (`role`) `preferred`, or the nearest readable one (see
// readableOn) on what lies behind it: `fill` when valid, else the window colour of the
// widget's parent. With fillBase, the widget's Base colour becomes that background too
// (a text box drawn on its ball). Chosen again whenever the application palette changes.
void keepReadable(QWidget *widget, QPalette::ColorRole role, const QColor &preferred, const QColor &fill,
                  double minimum = TextContrast, bool fillBase = false);

} // namespace pbz
