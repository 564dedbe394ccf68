#pragma once

#include <QFont>
#include <QRect>
#include <cmath>

namespace pbz {

// Converts the layout's twips (1/1440 inch) to pixels at a given resolution.
struct Twips {
    double dpi = 96.0;

    int operator()(double twips) const { return static_cast<int>(std::lround(twips * dpi / 1440.0)); }
    QRect rect(double left, double top, double width, double height) const
    {
        return QRect((*this)(left), (*this)(top), (*this)(width), (*this)(height));
    }
};

// A font of the window designs by its family name; fontconfig substitutes what is
// not installed (Arial, Tahoma, Verdana, MS Sans Serif).
inline QFont DesignFont(const char *family, double points, bool bold = false, bool italic = false)
{
    QFont f(QString::fromLatin1(family));
    f.setPointSizeF(points);
    f.setBold(bold);
    f.setItalic(italic);
    return f;
}

} // namespace pbz
