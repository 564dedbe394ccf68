#include "tickets/ui/MyPicksWindow.h"

#include "services/TextFormat.h"
#include "store/HistoryFollower.h"
#include "tickets/KeptPickText.h"
#include "tickets/Money.h"
#include "widgets/WindowPlacement.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QSet>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace pbz {

namespace {

constexpr int IdRole = Qt::UserRole + 1;

} // namespace

MyPicksWindow::MyPicksWindow(const Services &services, const DrawingStore &store, QWidget *parent)
    : TicketWindow(services, store, "MyPicksWindow", QStringLiteral("My Picks - PowerBall"), parent)
{
    m_summary = makeText("Summary", QString(), true);
    m_list = makeList("PickList",
                      {QStringLiteral("Picked"), QStringLiteral("Kind"), QStringLiteral("Drawing"),
                       QStringLiteral("Numbers"), QStringLiteral("Drawn"), QStringLiteral("Matched"),
                       QStringLiteral("Result"), QStringLiteral("With Power Play"), QStringLiteral("Double Play")},
                      {}, 6);
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_list->setAccessibleName(QStringLiteral("Kept picks"));
    preferSize(m_list, QSize(m_tw(10500), m_tw(4200)));
    m_delete = makeButton("Delete", QStringLiteral("&Delete"));
    m_delete->setEnabled(false);
    m_close = makeButton("Close", QStringLiteral("Close"));
    m_note = makeText("Note", QString(), true);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_note, 1);
    buttons->addWidget(m_delete, 0, Qt::AlignBottom);
    buttons->addWidget(m_close, 0, Qt::AlignBottom);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_summary);
    layout->addWidget(m_list, 1);
    layout->addLayout(buttons);

    connect(m_list, &QTreeWidget::itemSelectionChanged, this,
            [this] { m_delete->setEnabled(!m_list->selectedItems().isEmpty()); });
    connect(m_delete, &QPushButton::clicked, this, &MyPicksWindow::deleteSelected);
    connect(m_close, &QPushButton::clicked, this, &QWidget::close);
    // Picks kept, deleted or scored anywhere (this program or another) are listed again.
    connect(new HistoryFollower(m_store, this), &HistoryFollower::journalChanged, this, &MyPicksWindow::reload);
}

void MyPicksWindow::load()
{
    reload();
    openFitted();
    show();
    activateWindow();
    m_list->setFocus();
}

void MyPicksWindow::reload()
{
    const PickStore store(m_store.path());
    QString error;
    // A database that cannot be written still lists its picks, unscored ones as waiting.
    store.scorePending(nullptr);
    QVector<KeptPick> picks;
    m_readFailed = !store.list(&picks, &error);
    if (m_readFailed) {
        tell(error, MessageBoxes::Icon::Warning);
        return;
    }
    const QVector<qint64> selected = selectedIds();
    m_picks = picks;
    const PrizeTable prizes = PrizeTable::load();

    m_list->clear();
    int waiting = 0, jackpots = 0, notKnown = 0;
    double won = 0;
    for (const KeptPick &p : m_picks) {
        addRow(m_list,
               {QLocale().toString(p.pickedAt, shortDateFormat() + QStringLiteral(" h:mm AP")), pickKindName(p.kind),
                shortDateText(p.drawingDate), numbersText(p.whites, p.powerBall),
                p.drawn ? numbersText(p.drawn->whites, p.drawn->powerBall) : QString(),
                p.scored() ? matchText(*p.whitesMatched, *p.powerMatched) : QString(), keptPickResultText(p, prizes),
                keptPickPowerPlayText(p, prizes), keptPickDoublePlayText(p, prizes)});
        QTreeWidgetItem *item = m_list->topLevelItem(m_list->topLevelItemCount() - 1);
        item->setData(0, IdRole, p.id);
        item->setSelected(selected.contains(p.id));
        if (!p.scored()) {
            ++waiting;
        } else if (const auto tier = keptPickTier(p)) {
            if (*tier == PrizeTier::FivePlusPower)
                ++jackpots;
            else if (const auto prize = keptPickPrize(p, prizes))
                won += *prize;
            else
                ++notKnown;
        }
    }
    fitColumns(m_list);
    if (m_picks.isEmpty())
        m_summary->setText(QStringLiteral("No picks kept yet. Every Quick Pick and Super Pick the main window shows "
                                          "is kept here for the next drawing."));
    else
        m_summary->setText(
            QStringLiteral("%1 kept, %2 waiting for their drawing. Won so far: %3 in fixed prizes%4%5.")
                .arg(m_picks.size() == 1 ? QStringLiteral("1 pick")
                                         : QStringLiteral("%1 picks").arg(QLocale().toString(m_picks.size())),
                     QLocale().toString(waiting), dollarText(won),
                     jackpots > 0 ? QStringLiteral(" and %1 jackpots (not valued)").arg(jackpots) : QString(),
                     notKnown > 0 ? QStringLiteral(", leaving out %1 %2 whose prize is not known")
                                        .arg(QLocale().toString(notKnown),
                                             notKnown == 1 ? QStringLiteral("win") : QStringLiteral("wins"))
                                  : QString()));
    m_note->setText((m_pickNote.isEmpty() ? QString() : m_pickNote + QLatin1Char(' ')) +
                    QStringLiteral("A pick is scored when the drawing of its date is entered or imported, at "
                                   "the prize of its drawing's date. The last two columns say what it would have "
                                   "won with Power Play and with Double Play, where its drawing had them."));
    m_delete->setEnabled(!m_list->selectedItems().isEmpty());
}

QVector<qint64> MyPicksWindow::selectedIds() const
{
    QVector<qint64> ids;
    for (const QTreeWidgetItem *item : m_list->selectedItems())
        ids << item->data(0, IdRole).toLongLong();
    return ids;
}

void MyPicksWindow::deleteSelected()
{
    const QVector<qint64> ids = selectedIds();
    if (ids.isEmpty())
        return;
    const QString question = ids.size() == 1 ? QStringLiteral("Delete the selected pick?")
                                             : QStringLiteral("Delete the %1 selected picks?").arg(ids.size());
    if (!ask(question))
        return;
    QString error;
    if (!PickStore(m_store).remove(ids, &error)) {
        tell(error, MessageBoxes::Icon::Warning);
        return;
    }
    m_list->clearSelection();
    reload();
}

} // namespace pbz
