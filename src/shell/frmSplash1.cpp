#include "shell/frmSplash1.h"

#include "services/Version.h"

#include "widgets/Twips.h"
#include "widgets/WindowPlacement.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPixmap>
#include <QScreen>

namespace pbz {

frmSplash1::frmSplash1(int intervalMs, QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("frmSplash1"));
    const Twips tw{static_cast<double>(logicalDpiX())};
    setFixedSize(tw(8280), tw(2640));
    setAccessibleName(QStringLiteral("Powerball Zentrope"));

    Frame1 = new QFrame(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setFrameShape(QFrame::Box);
    Frame1->setGeometry(tw.rect(60, 60, 8160, 2490));
    Frame1->installEventFilter(this);

    imgLogo = new QLabel(Frame1);
    imgLogo->setObjectName(QStringLiteral("imgLogo"));
    imgLogo->setGeometry(tw.rect(180 - 60, 360 - 60, 4740, 855));
    imgLogo->setPixmap(QPixmap(QStringLiteral(":/images/logo.png")));
    imgLogo->setScaledContents(true);
    imgLogo->setAccessibleName(QStringLiteral("PowerBall Zentrope logo"));

    lblWarning = new QLabel(QStringLiteral("Zentrope"), Frame1);
    lblWarning->setObjectName(QStringLiteral("lblWarning"));
    lblWarning->setFont(QFont(QStringLiteral("Verdana"), 18, QFont::Bold));
    lblWarning->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblWarning->setGeometry(tw.rect(1020 - 60, 1200 - 60, 2295, 495));

    lblAppName = new QLabel(QStringLiteral("Powerball Zentrope"), Frame1);
    lblAppName->setObjectName(QStringLiteral("lblAppName"));
    QFont appFont(QStringLiteral("Arial"));
    appFont.setPointSizeF(9.75);
    appFont.setBold(true);
    lblAppName->setFont(appFont);
    lblAppName->setGeometry(tw.rect(5700 - 60, 780 - 60, 2115, 255));

    lblVersion = new QLabel(QStringLiteral("Version"), Frame1);
    lblVersion->setObjectName(QStringLiteral("lblVersion"));
    lblVersion->setFont(QFont(QStringLiteral("Arial"), 9, QFont::Bold));
    lblVersion->move(tw(6300 - 60), tw(1080 - 60));

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setSingleShot(true);
    Timer1->setInterval(intervalMs);
    connect(Timer1, &QTimer::timeout, this, &frmSplash1::finish);

    // Load: the version as major.minor, then the timer.
    lblVersion->setText(QStringLiteral("Version %1.%2").arg(VersionMajor).arg(VersionMinor));
    lblVersion->adjustSize();
    Timer1->start();

    centreOnScreen(this);
}

void frmSplash1::keyPressEvent(QKeyEvent *event)
{
    // Only keys that produce a character end the start-up window.
    if (!event->text().isEmpty()) {
        finish();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool frmSplash1::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Frame1 && event->type() == QEvent::MouseButtonRelease) {
        finish();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void frmSplash1::finish()
{
    if (m_done)
        return;
    m_done = true;
    Timer1->stop();
    emit finished();
    hide();
}

} // namespace pbz
