#include "widgets/HelpWindow.h"

#include "services/Services.h"

#include <QDir>
#include <QLabel>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace pbz {

namespace {

QPointer<HelpWindow> &openWindow()
{
    static QPointer<HelpWindow> window;
    return window;
}

} // namespace

HelpWindow *HelpWindow::instance()
{
    return openWindow().data();
}

HelpWindow *HelpWindow::showPage(const QUrl &page, QWidget *owner, std::function<void(const QUrl &)> openElsewhere)
{
    QPointer<HelpWindow> &window = openWindow();
    if (!window)
        window = new HelpWindow(owner, std::move(openElsewhere));
    window->show(page);
    return window.data();
}

HelpWindow::HelpWindow(QWidget *owner, std::function<void(const QUrl &)> openElsewhere)
    : QWidget(owner, Qt::Window)
    , m_openElsewhere(std::move(openElsewhere))
{
    setObjectName(QStringLiteral("HelpWindow"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Help - %1").arg(programTitle()));

    m_note = new QLabel(this);
    m_note->setObjectName(QStringLiteral("note"));
    m_note->setWordWrap(true);
    m_note->setTextInteractionFlags(Qt::TextSelectableByMouse);

    m_page = new QTextBrowser(this);
    m_page->setObjectName(QStringLiteral("page"));
    m_page->setAccessibleName(QStringLiteral("Help page"));
    m_page->setOpenLinks(false);
    // The page sets its own dark text, for the white page a browser shows it on: it keeps
    // that page under a dark palette too.
    QPalette paper = m_page->palette();
    paper.setColor(QPalette::Base, Qt::white);
    paper.setColor(QPalette::Text, QColor(0x1a, 0x1a, 0x1a));
    paper.setColor(QPalette::Link, QColor(0x14, 0x28, 0x6e));
    paper.setColor(QPalette::LinkVisited, QColor(0x55, 0x1a, 0x8b));
    m_page->setPalette(paper);
    connect(m_page, &QTextBrowser::anchorClicked, this, &HelpWindow::follow);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_note);
    layout->addWidget(m_page, 1);
    const QFontMetrics metrics(font());
    resize(metrics.averageCharWidth() * 90, metrics.height() * 40);
}

void HelpWindow::show(const QUrl &page)
{
    m_note->setText(QStringLiteral("No web browser opened the help page, so it is shown here. It is the file %1.")
                        .arg(QDir::toNativeSeparators(page.toLocalFile())));
    m_page->setSource(page);
    QWidget::show();
    raise();
    activateWindow();
}

void HelpWindow::follow(const QUrl &link)
{
    const QUrl target = m_page->source().resolved(link);
    if (target.isLocalFile())
        m_page->setSource(target);
    else if (m_openElsewhere)
        m_openElsewhere(target);
}

} // namespace pbz
