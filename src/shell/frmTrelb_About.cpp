#include "shell/frmTrelb_About.h"

#include "services/Services.h"
#include "services/Version.h"
#include "widgets/Twips.h"
#include "widgets/WindowKeys.h"
#include "widgets/WindowPlacement.h"

#include <QGuiApplication>
#include <QPointer>
#include <QScreen>

namespace pbz {

namespace {

QPointer<frmTrelb_About> &openBox()
{
    static QPointer<frmTrelb_About> box;
    return box;
}

constexpr int FrameLeft = 180;
constexpr int FrameTop = 120;
constexpr int FrameWidth = 7560;

} // namespace

QString frmTrelb_About::licenceNotice()
{
    return QStringLiteral("Copyright 2026 the PowerBall Zentrope developers. This program comes with ABSOLUTELY "
                          "NO WARRANTY. It is free software, and you are welcome to redistribute it and/or modify "
                          "it under the terms of the GNU General Public License, version 3 or (at your option) any "
                          "later version: https://www.gnu.org/licenses/");
}

frmTrelb_About *frmTrelb_About::instance()
{
    return openBox().data();
}

frmTrelb_About *frmTrelb_About::showAbout(const QIcon &icon, QWidget *owner)
{
    QPointer<frmTrelb_About> &box = openBox();
    if (!box) {
        box = new frmTrelb_About(owner);
        box->Form_Load();
    }
    box->setIcon(icon);
    box->show();
    box->raise();
    box->activateWindow();
    return box.data();
}

frmTrelb_About::frmTrelb_About(QWidget *owner)
    : QWidget(owner, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmTrelb_About"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("About The Powerball Zentrope"));
    const Twips tw{static_cast<double>(logicalDpiX())};
    setFixedSize(tw(8040), tw(3660));

    Frame1 = new QFrame(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setFrameShape(QFrame::Box);
    Frame1->setFrameShadow(QFrame::Sunken);
    Frame1->setGeometry(tw.rect(FrameLeft, FrameTop, FrameWidth, 3330));

    imgLogo = new QLabel(Frame1);
    imgLogo->setObjectName(QStringLiteral("imgLogo"));
    imgLogo->setGeometry(tw.rect(120, 300, 4740, 855));
    imgLogo->setPixmap(QPixmap(QStringLiteral(":/images/logo.png")));
    imgLogo->setScaledContents(true);
    imgLogo->setAccessibleName(QStringLiteral("PowerBall Zentrope logo"));

    lblWarning = new QLabel(QStringLiteral("Zentrope"), Frame1);
    lblWarning->setObjectName(QStringLiteral("lblWarning"));
    lblWarning->setFont(designFont("Tahoma", 24, true, true));
    lblWarning->setAlignment(Qt::AlignCenter);
    lblWarning->setGeometry(tw.rect(960, 1200, 2715, 555));

    Image1 = new QLabel(Frame1);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(tw.rect(5340, 1020, 375, 315));
    Image1->setAlignment(Qt::AlignCenter);
    Image1->setAccessibleName(QStringLiteral("Program icon"));

    lblAppName = new QLabel(Frame1);
    lblAppName->setObjectName(QStringLiteral("lblAppName"));
    lblAppName->setFont(designFont("Arial", 9.75, true));
    lblAppName->setGeometry(tw.rect(5880, 1140, 1275, 255));

    lblVersion = new QLabel(QStringLiteral("Version"), Frame1);
    lblVersion->setObjectName(QStringLiteral("lblVersion"));
    lblVersion->setFont(designFont("Arial", 9, true));
    lblVersion->move(tw(5580), tw(1560));
    lblVersion->adjustSize();

    // Below the design's texts: the version as `quorvane --version` prints it, and the
    // licence notice, left of the Close button.
    const QFont small = designFont("Arial", 8);
    lblFullVersion = new QLabel(QStringLiteral("quorvane %1").arg(QLatin1String(VersionText)), Frame1);
    lblFullVersion->setObjectName(QStringLiteral("lblFullVersion"));
    lblFullVersion->setFont(small);
    lblFullVersion->setGeometry(tw.rect(120, 1860, 5760, 240));
    lblFullVersion->setTextInteractionFlags(Qt::TextSelectableByMouse);

    lblLicence = new QLabel(licenceNotice(), Frame1);
    lblLicence->setObjectName(QStringLiteral("lblLicence"));
    lblLicence->setFont(small);
    lblLicence->setWordWrap(true);
    lblLicence->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblLicence->setGeometry(tw.rect(120, 2130, 5760, 1110));
    lblLicence->setTextInteractionFlags(Qt::TextSelectableByMouse);

    Cancel = new QPushButton(QStringLiteral("Close"), this);
    Cancel->setObjectName(QStringLiteral("Cancel"));
    Cancel->setGeometry(tw.rect(6240, 2760, 1035, 375));
    Cancel->setDefault(true);
    Cancel->raise();
    connect(Cancel, &QPushButton::clicked, this, &QWidget::close);
    closeOnEscape(this, Cancel);

    centreOnScreen(this);
}

void frmTrelb_About::Form_Load()
{
    lblVersion->setText(QStringLiteral("Version %1.%2s").arg(VersionMajor).arg(VersionMinor));
    lblVersion->adjustSize();
    lblAppName->setText(programTitle());
    // The title is wider than its designed place: it grows to its text, and where it would
    // cross the frame it moves left, the icon beside it keeping its distance.
    lblAppName->resize(qMax(lblAppName->width(), lblAppName->sizeHint().width()), lblAppName->height());
    const int overflow = lblAppName->geometry().right() - (Frame1->contentsRect().right() - 4);
    if (overflow > 0) {
        lblAppName->move(lblAppName->x() - overflow, lblAppName->y());
        Image1->move(Image1->x() - overflow, Image1->y());
    }
}

void frmTrelb_About::setIcon(const QIcon &icon)
{
    setWindowIcon(icon);
    Image1->setPixmap(icon.pixmap(Image1->size()));
}

} // namespace pbz
