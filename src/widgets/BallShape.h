#pragma once

#include <QColor>
#include <QWidget>

namespace pbz {

// The colours of a ball row: navy numbers on white balls, white numbers on the red Powerball.
inline constexpr QRgb BallNumberNavy = qRgb(0, 0, 128);
inline constexpr QRgb PowerballRed = qRgb(255, 0, 0);

// A filled circle with a 2-pixel border in the window's text colour: one ball of a ball
// row. An invalid fill follows the window colour. A ringed ball (the Powerball) has a
// second, thin ring inside its border, so that it stands apart by more than its colour.
class BallShape : public QWidget {
    Q_OBJECT
public:
    BallShape(const QColor &fill, const QString &accessibleName, QWidget *parent = nullptr, bool ringed = false);

    // What the ball is filled with now.
    QColor fillColour() const;
    bool isRinged() const { return m_ringed; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_fill;
    bool m_ringed;
};

} // namespace pbz
