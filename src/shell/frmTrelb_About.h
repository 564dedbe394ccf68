#pragma once

#include <QFrame>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QWidget>

namespace pbz {

// The About box: the product's logo, title, version and icon, the licence notice, and a
// Close button. A tool window, modeless; there is never more than one. It is deleted
// when closed.
class frmTrelb_About : public QWidget {
    Q_OBJECT
public:
    // Opens the About box with `icon` (the main window's icon) in its picture, or brings
    // the open one to the front. `owner` is the main window.
    static frmTrelb_About *showAbout(const QIcon &icon, QWidget *owner);
    // The open About box, or nullptr.
    static frmTrelb_About *instance();

    QFrame *Frame1 = nullptr;
    QLabel *imgLogo = nullptr;
    QLabel *lblWarning = nullptr;
    QLabel *Image1 = nullptr;
    QLabel *lblAppName = nullptr;
    QLabel *lblVersion = nullptr;
    QPushButton *Cancel = nullptr;
    // Below the design's texts: the whole version ("quorvane 2.3.59", as --version prints
    // it) and the licence notice.
    QLabel *lblFullVersion = nullptr;
    QLabel *lblLicence = nullptr;

    // The notice of the program's licence (GPL-3.0-or-later) and its lack of warranty.
    static QString licenceNotice();

private:
    explicit frmTrelb_About(QWidget *owner);
    void Form_Load();
    void setIcon(const QIcon &icon);
};

} // namespace pbz
