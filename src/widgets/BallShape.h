#pragma once

#include <QColor>
#include <QWidget>

namespace pbz {

// A filled circle with a 2-pixel border: one ball of a ball row.
class BallShape : public QWidget {
    Q_OBJECT
public:
    BallShape(const QColor &fill, const QString &accessibleName, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_fill;
};

} // namespace pbz
