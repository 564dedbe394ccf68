#include "tickets/ui/TicketWindow.h"

#include "widgets/WindowKeys.h"
#include "widgets/WindowPlacement.h"

#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTreeWidget>

namespace pbz {

namespace {

// A report list whose preferred size its window chooses; its minimum stays small.
class TicketList : public QTreeWidget {
public:
    using QTreeWidget::QTreeWidget;
    QSize preferred;

    QSize sizeHint() const override
    {
        QSize size = QTreeWidget::sizeHint();
        if (preferred.width() > 0)
            size.setWidth(preferred.width());
        if (preferred.height() > 0)
            size.setHeight(preferred.height());
        return size;
    }
};

// The room the screen the window is on leaves for it.
QSize screenRoom(const QWidget *window)
{
    const QScreen *screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry().size() : QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
}

} // namespace

TicketWindow::TicketWindow(const Services &services, const DrawingStore &store, const char *name, const QString &title,
                           QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::WindowMinMaxButtonsHint)
    , m_services(services)
    , m_store(store)
{
    setObjectName(QString::fromLatin1(name));
    setAttribute(Qt::WA_DeleteOnClose);
    setUpProgramWindow(this, title);
    setWindowIcon(QIcon(QStringLiteral(":/images/icon.png")));
    m_tw = Twips{static_cast<double>(logicalDpiX())};
}

QTreeWidget *TicketWindow::makeList(const char *name, const QStringList &captions, const QVector<int> &numeric,
                                    int stretch)
{
    auto *list = new TicketList(this);
    list->setObjectName(QString::fromLatin1(name));
    list->setRootIsDecorated(false);
    list->setUniformRowHeights(true);
    list->setAllColumnsShowFocus(true);
    list->setFont(designFont("MS Sans Serif", 8.25));
    list->setColumnCount(static_cast<int>(captions.size()));
    list->setHeaderLabels(captions);
    list->header()->setSectionsMovable(false);
    list->header()->setStretchLastSection(false);
    list->header()->setSectionResizeMode(stretch, QHeaderView::Stretch);
    for (int c = 0; c < captions.size(); ++c)
        list->headerItem()->setTextAlignment(c,
                                             (numeric.contains(c) ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    return list;
}

void TicketWindow::addRow(QTreeWidget *list, const QStringList &cells) const
{
    auto *item = new QTreeWidgetItem(cells);
    for (int c = 0; c < cells.size(); ++c)
        item->setTextAlignment(c, Qt::Alignment(list->headerItem()->textAlignment(c)));
    list->addTopLevelItem(item);
}

void TicketWindow::fitColumns(QTreeWidget *list) const
{
    for (int c = 0; c < list->columnCount(); ++c) {
        list->resizeColumnToContents(c);
        list->setColumnWidth(c, list->columnWidth(c) + m_tw(180));
    }
}

void TicketWindow::preferSize(QTreeWidget *list, const QSize &size) const
{
    static_cast<TicketList *>(list)->preferred = size;
    list->updateGeometry();
}

void TicketWindow::showAllRows(QTreeWidget *list) const
{
    const int top = list->header()->sizeHint().height() + 2 * list->frameWidth();
    int height = top;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        height += list->sizeHintForRow(i);
    if (list->horizontalScrollBar()->isVisible())
        height += list->horizontalScrollBar()->height();
    const int fewRows = top + 3 * list->fontMetrics().height();
    list->setMinimumHeight(std::min(height, fewRows));
    list->setMaximumHeight(height);
    preferSize(list, QSize(0, height));
}

void TicketWindow::openFitted()
{
    if (QLayout *l = layout())
        l->activate();
    resize(sizeHint().boundedTo(screenRoom(this)).expandedTo(minimumSizeHint()));
    centreOnScreen(this);
}

void TicketWindow::growToFit()
{
    if (QLayout *l = layout())
        l->activate();
    resize(size().expandedTo(sizeHint().boundedTo(screenRoom(this))));
}

QLabel *TicketWindow::makeText(const char *name, const QString &text, bool wrap)
{
    auto *label = new QLabel(text, this);
    label->setObjectName(QString::fromLatin1(name));
    label->setWordWrap(wrap);
    return label;
}

QPushButton *TicketWindow::makeButton(const char *name, const QString &caption)
{
    auto *button = new QPushButton(caption, this);
    button->setObjectName(QString::fromLatin1(name));
    button->setAutoDefault(true);
    return button;
}

void TicketWindow::tell(const QString &text, MessageBoxes::Icon icon)
{
    tellOver(this, *m_services.messages, text, icon);
}

bool TicketWindow::ask(const QString &text, bool defaultNo)
{
    return askOver(this, *m_services.messages, text, defaultNo);
}

} // namespace pbz
