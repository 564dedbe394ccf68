#include "shell/PBForm.h"
#include "shell/PlatformServices.h"
#include "shell/SummaryPrinter.h"
#include "shell/frmSplash1.h"

#include <QApplication>
#include <memory>

using namespace pbz;

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("quorvane"));
    QApplication::setApplicationDisplayName(ProgramTitle());
    QApplication::setApplicationVersion(QStringLiteral("2.3"));
    QApplication::setQuitOnLastWindowClosed(false);

    SystemClock clock;
    QtMessageBoxes messages;
    DesktopBrowser browser;
    QtFileDialogs files;
    Services services;
    services.clock = &clock;
    services.messages = &messages;
    services.browser = &browser;
    services.files = &files;
    SystemSummaryPrinter printer;
    services.printer = &printer;

    frmSplash1 splash;
    std::unique_ptr<PBForm> mainWindow;
    QObject::connect(&splash, &frmSplash1::finished, [&] {
        if (!mainWindow) {
            mainWindow = std::make_unique<PBForm>(services, DrawingStore());
            mainWindow->Form_Load();
        }
    });
    splash.show();
    splash.activateWindow();
    return app.exec();
}
