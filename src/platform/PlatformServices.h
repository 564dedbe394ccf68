#pragma once

#include "services/Services.h"

#include <QElapsedTimer>
#include <memory>

class QMessageBox;

namespace pbz {

// The real services of the desktop.

class SystemClock : public Clock {
public:
    SystemClock() { m_monotonic.start(); }
    QDate today() const override;
    QDateTime now() const override { return QDateTime::currentDateTime(); }
    qint64 monotonicMs() const override { return m_monotonic.elapsed(); }

private:
    QElapsedTimer m_monotonic;
};

// The box QtMessageBoxes shows for tell() and tellWithDetails(): the program's title,
// the icon, the text, one OK button, and the details (when given) behind "Show Details...".
std::unique_ptr<QMessageBox> makeTellBox(QWidget *parent, const QString &text, const QString &details,
                                         MessageBoxes::Icon icon);

class QtMessageBoxes : public MessageBoxes {
public:
    void tell(QWidget *parent, const QString &text, Icon icon = Icon::None) override;
    void tellWithDetails(QWidget *parent, const QString &text, const QString &details, Icon icon = Icon::None) override;
    bool ask(QWidget *parent, const QString &text) override;
    bool askDefaultNo(QWidget *parent, const QString &text) override;
    int choose(QWidget *parent, const QString &text, const QStringList &choices, int defaultChoice) override;
};

// The user's default browser through the desktop (xdg-open). Asked to report a later
// failure, it runs xdg-open itself and watches how it ends: xdg-open starts whatever the
// desktop opens the address with, and ends with a failure status when it found nothing.
class DesktopBrowser : public Browser {
public:
    using Browser::open;
    bool open(const QUrl &url, std::function<void()> failedLater) override;
};

class QtFileDialogs : public FileDialogs {
public:
    QStringList openFiles(QWidget *parent, const QString &caption, const QString &filter) override;
    QString saveFile(QWidget *parent, const QString &caption, const QString &suggested, const QString &filter) override;
};

} // namespace pbz
