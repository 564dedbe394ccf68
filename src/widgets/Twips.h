#pragma once

#include <QFont>
#include <QRect>
#include <QStringList>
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

// A font of the window designs by its family name. Where the named family is not
// installed, Tahoma falls back to a condensed sans and MS Sans Serif to Liberation Sans,
// whose widths fit the designed places; fontconfig substitutes the others (Arial, Verdana).
inline QFont designFont(const char *family, double points, bool bold = false, bool italic = false)
{
    const QString name = QString::fromLatin1(family);
    QFont f(name);
    if (name == QLatin1String("Tahoma"))
        f.setFamilies({name, QStringLiteral("DejaVu Sans Condensed")});
    else if (name == QLatin1String("MS Sans Serif"))
        f.setFamilies({name, QStringLiteral("Liberation Sans")});
    f.setPointSizeF(points);
    f.setBold(bold);
    f.setItalic(italic);
    return f;
}

} // namespace pbz
