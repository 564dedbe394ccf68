#include "platform/WebLinks.h"

#include "widgets/ClickableImage.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPointer>

namespace pbz {

QUrl HelpPageUrl()
{
    return QUrl::fromLocalFile(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("pbhelp.htm")));
}

bool OpenInBrowser(const Services &services, QWidget *parent, const QUrl &url)
{
    if (services.browser && services.browser->open(url))
        return true;
    const QString address = url.isLocalFile() ? QDir::toNativeSeparators(url.toLocalFile()) : url.toString();
    services.messages->tell(parent, QStringLiteral("No web browser could be started to open %1").arg(address),
                            MessageBoxes::Icon::Warning);
    return false;
}

void OpenHelpPage(const Services &services, QWidget *parent, const QUrl &url)
{
    if (!QFileInfo(url.toLocalFile()).isFile()) {
        services.messages->tell(
            parent,
            QStringLiteral("The help page \"%1\" was not found.").arg(QDir::toNativeSeparators(url.toLocalFile())),
            MessageBoxes::Icon::Warning);
        return;
    }
    OpenInBrowser(services, parent, url);
}

void OpenLotteryHomePage(const Services &services, QWidget *parent)
{
    OpenInBrowser(services, parent, QUrl(QString::fromLatin1(LotteryHomePage)));
}

void ConnectHomePageBanner(ClickableImage *banner, const Services &services, QWidget *parent)
{
    QObject::connect(banner, &ClickableImage::clicked, banner,
                     [services, window = QPointer<QWidget>(parent)] { OpenLotteryHomePage(services, window); });
}

} // namespace pbz
