#include "platform/PlatformServices.h"

#include <QDesktopServices>
#include <QEvent>
#include <QFileDialog>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>

namespace pbz {

// The date in local time, so it changes at local midnight.
QDate SystemClock::today() const
{
    return QDate::currentDate();
}

namespace {

// Keeps the window of a box's parent open while the box is shown. A key that reaches the
// window as the box goes (an Escape typed after the Return that answered it) would
// otherwise close the window, and delete it, under the handler that showed the box and
// the control that called that handler.
class KeepOpenWhileShown : public QObject {
public:
    explicit KeepOpenWhileShown(QWidget *parent)
        : m_window(parent ? parent->window() : nullptr)
    {
        if (m_window)
            m_window->installEventFilter(this);
    }
    ~KeepOpenWhileShown() override
    {
        if (m_window)
            m_window->removeEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() != QEvent::Close)
            return false;
        event->ignore();
        return true;
    }

private:
    QPointer<QWidget> m_window;
};

} // namespace

// The caller owns the box even though it is also a child of parent. It must be destroyed before
// the parent, which would otherwise delete it a second time.
std::unique_ptr<QMessageBox> makeTellBox(QWidget *parent, const QString &text, const QString &details,
                                         MessageBoxes::Icon icon)
{
    using Icon = MessageBoxes::Icon;
    auto box = std::make_unique<QMessageBox>(icon == Icon::Information ? QMessageBox::Information
                                             : icon == Icon::Warning   ? QMessageBox::Warning
                                                                       : QMessageBox::NoIcon,
                                             programTitle(), text, QMessageBox::Ok, parent);
    if (!details.isEmpty())
        box->setDetailedText(details);
    return box;
}

// Runs a box; a parent closed while it is open takes the box with it, so the box is
// deleted here only while it still exists.
void execAndDelete(std::unique_ptr<QMessageBox> made)
{
    const QPointer<QMessageBox> box = made.release();
    const KeepOpenWhileShown keepOpen(box->parentWidget());
    box->exec();
    delete box.data();
}

void QtMessageBoxes::tell(QWidget *parent, const QString &text, Icon icon)
{
    execAndDelete(makeTellBox(parent, text, QString(), icon));
}

void QtMessageBoxes::tellWithDetails(QWidget *parent, const QString &text, const QString &details, Icon icon)
{
    execAndDelete(makeTellBox(parent, text, details, icon));
}

bool QtMessageBoxes::ask(QWidget *parent, const QString &text)
{
    QMessageBox box(QMessageBox::NoIcon, programTitle(), text, QMessageBox::Yes | QMessageBox::No, parent);
    const KeepOpenWhileShown keepOpen(parent);
    return box.exec() == QMessageBox::Yes;
}

bool QtMessageBoxes::askDefaultNo(QWidget *parent, const QString &text)
{
    QMessageBox box(QMessageBox::NoIcon, programTitle(), text, QMessageBox::Yes | QMessageBox::No, parent);
    box.setDefaultButton(QMessageBox::No);
    const KeepOpenWhileShown keepOpen(parent);
    return box.exec() == QMessageBox::Yes;
}

int QtMessageBoxes::choose(QWidget *parent, const QString &text, const QStringList &choices, int defaultChoice)
{
    QMessageBox box(QMessageBox::NoIcon, programTitle(), text, QMessageBox::NoButton, parent);
    QList<QPushButton *> buttons;
    for (const QString &choice : choices)
        buttons << box.addButton(choice, QMessageBox::AcceptRole);
    box.addButton(QMessageBox::No);
    if (defaultChoice >= 0 && defaultChoice < buttons.size())
        box.setDefaultButton(buttons[defaultChoice]);
    box.setEscapeButton(QMessageBox::No);
    const KeepOpenWhileShown keepOpen(parent);
    box.exec();
    return static_cast<int>(buttons.indexOf(qobject_cast<QPushButton *>(box.clickedButton())));
}

bool DesktopBrowser::open(const QUrl &url, std::function<void()> failedLater)
{
    const QString launcher = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (!failedLater || launcher.isEmpty())
        return QDesktopServices::openUrl(url);
    // The process stays until xdg-open ends (in a bare session that is when the browser
    // it started closes), so it is not parented: closing the program leaves the browser.
    auto *process = new QProcess;
    process->setProgram(launcher);
    process->setArguments({url.isLocalFile() ? url.toLocalFile() : url.toString(QUrl::FullyEncoded)});
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    QObject::connect(process, &QProcess::finished, process,
                     [process, failed = std::move(failedLater)](int exitCode, QProcess::ExitStatus status) {
                         process->deleteLater();
                         if (status != QProcess::NormalExit || exitCode != 0)
                             failed();
                     });
    process->start();
    if (!process->waitForStarted(5000)) {
        delete process;
        return false;
    }
    return true;
}

QStringList QtFileDialogs::openFiles(QWidget *parent, const QString &caption, const QString &filter)
{
    // The list is empty when the user cancels.
    return QFileDialog::getOpenFileNames(parent, caption, QString(), filter);
}

QString QtFileDialogs::saveFile(QWidget *parent, const QString &caption, const QString &suggested,
                                const QString &filter)
{
    // A name typed without a suffix gets the filter's before the dialog asks whether to
    // replace a file, so the file it asked about is the file that is written.
    QFileDialog dialog(parent, caption, suggested, filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    static const QRegularExpression firstSuffix(QStringLiteral("\\*\\.(\\w+)"));
    if (const QRegularExpressionMatch m = firstSuffix.match(filter); m.hasMatch())
        dialog.setDefaultSuffix(m.captured(1));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().front();
}

} // namespace pbz
