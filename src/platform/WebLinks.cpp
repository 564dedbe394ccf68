#include "platform/WebLinks.h"

#include "services/ProgramFiles.h"
#include "widgets/ClickableImage.h"
#include "widgets/HelpWindow.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPointer>

namespace pbz {

QUrl helpPageUrl()
{
    return QUrl::fromLocalFile(programFilePath(QStringLiteral("pbhelp.htm"), QCoreApplication::applicationDirPath()));
}

bool openInBrowser(const Services &services, QWidget *parent, const QUrl &url)
{
    if (services.browser && services.browser->open(url))
        return true;
    const QString address = url.isLocalFile() ? QDir::toNativeSeparators(url.toLocalFile()) : url.toString();
    services.messages->tell(parent, QStringLiteral("No web browser could be started to open %1").arg(address),
                            MessageBoxes::Icon::Warning);
    return false;
}

void openHelpPage(const Services &services, QWidget *parent, const QUrl &url)
{
    if (!QFileInfo(url.toLocalFile()).isFile()) {
        services.messages->tell(
            parent,
            QStringLiteral("The help page \"%1\" was not found.").arg(QDir::toNativeSeparators(url.toLocalFile())),
            MessageBoxes::Icon::Warning);
        return;
    }
    // Without a browser the page is shown here, naming its file.
    const auto showHere = [services, window = QPointer<QWidget>(parent), owned = parent != nullptr, url] {
        if (owned && !window)
            return; // the window that asked is gone: the program is closing
        HelpWindow::showPage(url, window ? window->window() : nullptr,
                             [services, window](const QUrl &link) { openInBrowser(services, window, link); });
    };
    if (services.browser && services.browser->open(url, showHere))
        return;
    showHere();
}

void openLotteryHomePage(const Services &services, QWidget *parent)
{
    openInBrowser(services, parent, QUrl(QString::fromLatin1(LotteryHomePage)));
}

void connectHomePageBanner(ClickableImage *banner, const Services &services, QWidget *parent)
{
    QObject::connect(banner, &ClickableImage::clicked, banner,
                     [services, window = QPointer<QWidget>(parent)] { openLotteryHomePage(services, window); });
}

} // namespace pbz
