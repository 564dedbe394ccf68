#pragma once

#include <QFrame>
#include <QLabel>
#include <QTimer>
#include <QWidget>

namespace pbz {

// The start-up window: the product's name and version, with no title bar. It emits
// finished() once, 5 s after it is shown or at once on a key press or a click on its
// frame; the caller then shows the main window and this window hides itself.
class frmSplash1 : public QWidget {
    Q_OBJECT
public:
    explicit frmSplash1(int intervalMs = 5000, QWidget *parent = nullptr);

    QFrame *Frame1 = nullptr;
    QLabel *imgLogo = nullptr;
    QLabel *lblWarning = nullptr;
    QLabel *lblAppName = nullptr;
    QLabel *lblVersion = nullptr;
    QTimer *Timer1 = nullptr;

signals:
    void finished();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void finish();

    bool m_done = false;
};

} // namespace pbz
