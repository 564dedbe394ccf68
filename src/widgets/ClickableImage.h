#pragma once

#include <QLabel>

namespace pbz {

// A picture that reports clicks (the banner pictures, which open the lottery's home page).
class ClickableImage : public QLabel {
    Q_OBJECT
public:
    explicit ClickableImage(QWidget *parent = nullptr);

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
};

} // namespace pbz
