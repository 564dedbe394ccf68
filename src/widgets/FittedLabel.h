#pragma once

#include <QLabel>

namespace pbz {

// A one-line label drawn in its font, or in a smaller size of it where the font that
// stands in for the design font on this system is too wide for the label's place.
class FittedLabel : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;

    // The font the text is drawn in: the label's font, shrunk until the text fits.
    QFont fittedFont() const;

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace pbz
