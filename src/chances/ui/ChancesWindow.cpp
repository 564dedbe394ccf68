#include "chances/ui/ChancesWindow.h"

#include "chances/ui/ChancesCharts.h"
#include "chances/ui/ChartGrid.h"
#include "platform/SystemSummaryPrinter.h"
#include "services/TextFormat.h"
#include "store/SaveTarget.h"
#include "tickets/Money.h"
#include "tickets/TicketValueText.h"
#include "widgets/WindowPlacement.h"

#include <QCloseEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QStyle>
#include <QTabWidget>
#include <QTableWidget>
#include <QThread>
#include <QVBoxLayout>

namespace pbz {

namespace {

const char *const TableNames[SectionCount] = {"ExpectedTable", "FairnessTable", "OverdueTable", "PrizeOddsTable",
                                              "GapTable"};
const char *const NoteNames[SectionCount] = {"ExpectedNotes", "FairnessNotes", "OverdueNotes", "PrizeOddsNotes",
                                             "GapNotes"};

// A cell that sorts by its value where it has one (numbers, chances, money), else by its text.
class ChancesItem : public QTableWidgetItem {
public:
    using QTableWidgetItem::QTableWidgetItem;
    bool operator<(const QTableWidgetItem &other) const override
    {
        const QVariant a = data(Qt::UserRole);
        const QVariant b = other.data(Qt::UserRole);
        if (a.isValid() && b.isValid())
            return a.toDouble() < b.toDouble();
        return QTableWidgetItem::operator<(other);
    }
};

QLabel *noteLabel(const char *name, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

// A tab's page in a scroll area of its own: a window smaller than a page (a small screen,
// large text) scrolls the page rather than growing past the screen.
QScrollArea *scrolling(QWidget *page)
{
    auto *area = new QScrollArea;
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    area->setWidget(page);
    return area;
}

QPushButton *pushButton(const QString &caption, const char *name, QWidget *parent)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setAutoDefault(false);
    return button;
}

} // namespace

ChancesWindow::ChancesWindow(const Services &services, DrawingStore store, quint64 seed, QWidget *parent, int histories)
    : QWidget(parent, Qt::Window)
    , m_services(services)
    , m_store(std::move(store))
    , m_random(seed)
    , m_histories(histories)
    , m_prizes(PrizeTable::load())
{
    setObjectName(QStringLiteral("Chances"));
    setWindowTitle(QStringLiteral("Chances"));
    setAttribute(Qt::WA_DeleteOnClose);
    m_work = new BackgroundWork(this);
    connect(m_work, &BackgroundWork::progress, this, [this](int done, int) { simulationProgress(done); });
    connect(m_work, &BackgroundWork::finished, this, &ChancesWindow::simulationFinished);
    buildControls();
}

ChancesWindow::~ChancesWindow()
{
    stopSimulation();
}

void ChancesWindow::buildControls()
{
    auto *layout = new QVBoxLayout(this);
    HistoryLine = new QLabel(this);
    HistoryLine->setObjectName(QStringLiteral("HistoryLine"));
    HistoryLine->setWordWrap(true);
    layout->addWidget(HistoryLine);

    ChancesTabs = new QTabWidget(this);
    ChancesTabs->setObjectName(QStringLiteral("ChancesTabs"));
    layout->addWidget(ChancesTabs, 1);
    const int rowHeight = fontMetrics().height() + 6;
    for (int s = 0; s < SectionCount; ++s) {
        auto *table = new QTableWidget(this);
        table->setObjectName(QString::fromLatin1(TableNames[s]));
        table->setEditTriggers(s == PrizeSection
                                   ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                         QAbstractItemView::AnyKeyPressed
                                   : QAbstractItemView::NoEditTriggers);
        table->setSelectionBehavior(s == PrizeSection ? QAbstractItemView::SelectItems : QAbstractItemView::SelectRows);
        table->setAlternatingRowColors(true);
        table->verticalHeader()->hide();
        table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        table->verticalHeader()->setDefaultSectionSize(rowHeight);
        table->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
        table->setWordWrap(false);
        table->viewport()->installEventFilter(this);
        m_tables[s] = table;
        m_notes[s] = noteLabel(NoteNames[s], this);
    }
    connect(m_tables[PrizeSection], &QTableWidget::itemChanged, this, &ChancesWindow::prizeEdited);

    // A tab each: its table and, under it, what the figures mean. A short table keeps the height of its rows, with a
    // chart (`below`) or nothing under its notes, in a page that scrolls; `hint` stands between the table and the
    // notes.
    const auto tablePage = [&](int s, QWidget *below = nullptr, QLabel *hint = nullptr) {
        auto *page = new QWidget(ChancesTabs);
        auto *column = new QVBoxLayout(page);
        column->addWidget(m_tables[s]);
        if (hint)
            column->addWidget(hint);
        column->addWidget(m_notes[s]);
        if (below)
            column->addWidget(below, 1);
        else
            column->addStretch(1);
        return scrolling(page);
    };
    // A long table scrolls by itself and takes the room; its notes go under it in a strip of their own that scrolls
    // when the page is short (fitNotes), so the table is never squeezed inside a page that scrolls too.
    const auto longTablePage = [&](int s) {
        auto *page = new QWidget(ChancesTabs);
        auto *column = new QVBoxLayout(page);
        column->setContentsMargins(column->contentsMargins() / 2);
        column->addWidget(m_tables[s], 1);
        auto *notes = scrolling(m_notes[s]);
        notes->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        column->addWidget(notes);
        m_notePages[s] = page;
        page->installEventFilter(this);
        return page;
    };
    ChancesTabs->addTab(longTablePage(ExpectedSection), QString());
    // Under the test, how the fair histories spread and where this history stands.
    FairnessCharts = new ChartGrid(this);
    FairnessCharts->setObjectName(QStringLiteral("FairnessCharts"));
    ChancesTabs->addTab(tablePage(FairnessSection, FairnessCharts), QString());
    ChancesTabs->addTab(longTablePage(OverdueSection), QString());
    auto *prizeHint = noteLabel("PrizeHint", this);
    prizeHint->setText(
        QStringLiteral("Double-click a prize, a Double Play prize or the ticket price to change it; leave the jackpot "
                       "empty to count it as nothing. The amounts are kept for the next time."));
    // Under the odds, where the price of a ticket goes.
    PrizeChart = new ChartGrid(this);
    PrizeChart->setObjectName(QStringLiteral("PrizeChart"));
    ChancesTabs->addTab(tablePage(PrizeSection, PrizeChart, prizeHint), QString());

    // The charts, then the table of gaps at its full height; the page scrolls.
    Charts = new ChartGrid(this);
    Charts->setObjectName(QStringLiteral("Charts"));
    auto *chartsPage = new QWidget(ChancesTabs);
    auto *chartsColumn = new QVBoxLayout(chartsPage);
    chartsColumn->addWidget(Charts, 1);
    chartsColumn->addWidget(m_tables[GapSection]);
    chartsColumn->addWidget(m_notes[GapSection]);
    ChancesTabs->addTab(scrolling(chartsPage), QString());
    ChancesTabs->addTab(scrolling(buildValuePage()), QStringLiteral("Ticket &Value"));

    // The progress of the simulation above the buttons, so that the buttons keep their
    // room in a narrow window.
    auto *progress = new QHBoxLayout;
    SimProgress = new QProgressBar(this);
    SimProgress->setObjectName(QStringLiteral("SimProgress"));
    SimProgress->setRange(0, m_histories);
    SimProgress->setAccessibleName(QStringLiteral("Fair histories simulated"));
    SimStatus = new QLabel(this);
    SimStatus->setObjectName(QStringLiteral("SimStatus"));
    SimStatus->setWordWrap(true);
    progress->addWidget(SimStatus, 2);
    progress->addWidget(SimProgress, 1);
    layout->addLayout(progress);

    auto *bottom = new QHBoxLayout;
    CancelSimulation = pushButton(QStringLiteral("&Cancel"), "CancelSimulation", this);
    SimulateAgain = pushButton(QStringLiteral("&Simulate Again"), "SimulateAgain", this);
    PrintChances = pushButton(QStringLiteral("P&rint..."), "PrintChances", this);
    ExportCsv = pushButton(QStringLiteral("E&xport CSV..."), "ExportCsv", this);
    CloseChances = pushButton(QStringLiteral("C&lose"), "CloseChances", this);
    bottom->addWidget(CancelSimulation);
    bottom->addWidget(SimulateAgain);
    bottom->addStretch(1);
    bottom->addWidget(PrintChances);
    bottom->addWidget(ExportCsv);
    bottom->addWidget(CloseChances);
    layout->addLayout(bottom);

    connect(CancelSimulation, &QPushButton::clicked, this, &ChancesWindow::cancel);
    connect(SimulateAgain, &QPushButton::clicked, this, &ChancesWindow::simulateAgain);
    connect(PrintChances, &QPushButton::clicked, this, &ChancesWindow::print);
    connect(ExportCsv, &QPushButton::clicked, this, &ChancesWindow::exportCsv);
    // The Ticket Value tab is no table of the report: it has no CSV of its own.
    connect(ChancesTabs, &QTabWidget::currentChanged, this,
            [this](int index) { ExportCsv->setEnabled(index < SectionCount); });
    connect(CloseChances, &QPushButton::clicked, this, &QWidget::close);
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, &QWidget::close);
}

bool ChancesWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Resize) {
        for (QTableWidget *table : m_tables)
            if (watched == table->viewport())
                fitColumns(table);
        for (QTableWidget *table : {ValuePartsTable, ValueBreakEvenTable, ValueFiguresTable})
            if (table && watched == table->viewport())
                fitColumns(table);
        for (int s = 0; s < SectionCount; ++s)
            if (watched == m_notePages[s])
                fitNotes(s);
    }
    return QWidget::eventFilter(watched, event);
}

void ChancesWindow::fitNotes(int section)
{
    // The notes' own height at the page's width, unless that leaves the table fewer than a
    // dozen rows: then as little as two lines, and they scroll.
    constexpr int TableRows = 12;
    QLabel *notes = m_notes[section];
    QWidget *page = m_notePages[section];
    auto *area = qobject_cast<QScrollArea *>(notes->parentWidget()->parentWidget());
    if (!area)
        return;
    const QTableWidget *table = m_tables[section];
    const int tableHeight = table->horizontalHeader()->sizeHint().height() +
                            TableRows * table->verticalHeader()->defaultSectionSize() + 2 * table->frameWidth();
    const int width = page->contentsRect().width() - area->verticalScrollBar()->sizeHint().width();
    const int needed = notes->heightForWidth(std::max(1, width));
    const int room = page->contentsRect().height() - page->layout()->spacing() - tableHeight;
    area->setFixedHeight(std::min(needed, std::max(2 * notes->fontMetrics().lineSpacing(), room)));
}

void ChancesWindow::fitColumns(QTableWidget *table)
{
    // Each column as wide as its texts, and the room left over shared out in proportion,
    // so that a table spans its page.
    const int columns = table->columnCount();
    QHeaderView *header = table->horizontalHeader();
    QVector<int> widths(columns);
    int total = 0;
    for (int c = 0; c < columns; ++c) {
        widths[c] =
            std::max(static_cast<QAbstractItemView *>(table)->sizeHintForColumn(c), header->sectionSizeHint(c)) +
            fontMetrics().averageCharWidth();
        total += widths[c];
    }
    // Where that is too wide (a narrow window, large text), a caption takes only its text's
    // width, the room for the sort arrow kept for the column sorted by: the columns then
    // fit without scrolling sideways.
    if (total > table->viewport()->width()) {
        const QFontMetrics captionMetrics(header->font());
        const int margins = 2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header) +
                            captionMetrics.averageCharWidth();
        total = 0;
        for (int c = 0; c < columns; ++c) {
            int caption = 0;
            const QTableWidgetItem *item = table->horizontalHeaderItem(c);
            for (const QString &line : (item ? item->text() : QString()).split(u'\n'))
                caption = std::max(caption, captionMetrics.horizontalAdvance(line));
            caption += margins;
            if (header->isSortIndicatorShown() && header->sortIndicatorSection() == c)
                caption = std::max(caption, header->sectionSizeHint(c));
            widths[c] = std::max(static_cast<QAbstractItemView *>(table)->sizeHintForColumn(c), caption) +
                        fontMetrics().averageCharWidth() / 2;
            total += widths[c];
        }
    }
    // In a narrow window the prize table leaves out its column of matches (the tier says
    // the same), so that the prizes stay in view.
    if (table == m_tables[PrizeSection] && columns > 1) {
        const bool narrow = total > table->viewport()->width();
        table->setColumnHidden(1, narrow);
        if (narrow) {
            total -= widths[1];
            widths[1] = 0;
        }
    }
    const int room = table->viewport()->width() - total;
    for (int c = 0; c < columns; ++c) {
        const int extra = room > 0 && total > 0 ? room * widths[c] / total : 0;
        table->setColumnWidth(c, widths[c] + extra);
    }
    if (table != m_tables[ExpectedSection] && table != m_tables[OverdueSection]) {
        // As tall as its rows (and the scroll bar, in a window too narrow for it): these
        // tables never scroll up and down.
        table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        const QMargins frame = table->contentsMargins();
        const int scrollBar = room < 0 ? table->horizontalScrollBar()->sizeHint().height() : 0;
        table->setFixedHeight(table->horizontalHeader()->sizeHint().height() + table->verticalHeader()->length() +
                              frame.top() + frame.bottom() + scrollBar);
    }
}

bool ChancesWindow::load(QString *error)
{
    // Kept amounts that are not amounts are left out, and said once.
    QStringList problems;
    m_prizes = PrizeTable::load(&problems);
    if (!problems.isEmpty())
        m_services.messages->tell(this, problems.join(u'\n'), MessageBoxes::Icon::Warning);
    const std::optional<DrawingHistory> drawings = DrawingHistory::read(m_store, error);
    if (!drawings)
        return false;
    m_rowsRead = drawings->rowsRead();
    m_history = std::make_shared<ChancesHistory>(analyseHistory(*drawings));

    const QVector<QWidget *> charts{
        makeCountsChart(m_history->white, QStringLiteral("White balls: times drawn"), Charts),
        makeCountsChart(m_history->power, QStringLiteral("Powerballs: times drawn"), Charts),
        makeGapsChart(m_history->white, QStringLiteral("White balls: gaps"), Charts),
        makeGapsChart(m_history->power, QStringLiteral("Powerballs: gaps"), Charts),
    };
    const char *const names[] = {"WhiteCountsChart", "PowerCountsChart", "WhiteGapsChart", "PowerGapsChart"};
    for (int i = 0; i < charts.size(); ++i)
        charts[i]->setObjectName(QString::fromLatin1(names[i]));
    Charts->setCharts(charts);
    showValueInputs();

    // Starting the simulation fills the tables; without drawings there is none to start.
    if (m_history->drawings > 0)
        startSimulation();
    else
        refresh();
    for (int s = 0; s < SectionCount; ++s)
        ChancesTabs->setTabText(s, m_report.tables[s].tabCaption);
    // Room for the widest tables, within the screen.
    const QScreen *screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    QSize size(1200, 860);
    if (screen)
        size = size.boundedTo(screen->availableGeometry().size() * 0.92);
    resize(size);
    centreOnScreen(this);
    return true;
}

bool ChancesWindow::historyChanged() const
{
    // Drawings are only ever added, so the number of rows tells.
    QVector<Drawing> drawings;
    int unreadable = 0;
    QString error;
    return m_store.readAll(&drawings, &error, &unreadable) && drawings.size() + unreadable != m_rowsRead;
}

void ChancesWindow::refresh()
{
    const QString pending = m_cancelled ? QStringLiteral("cancelled") : QStringLiteral("simulating");
    m_report = buildChancesReport(*m_history, m_simulated ? &*m_simulated : nullptr, m_prizes, pending, QLocale());
    HistoryLine->setText(m_report.historyLine);
    for (int s = 0; s < SectionCount; ++s) {
        fillTable(m_tables[s], m_report.tables[s]);
        m_notes[s]->setText(m_report.tables[s].notes.join(QStringLiteral("\n\n")));
    }

    showFairnessCharts();
    PrizeChart->setCharts({makePrizeChart(m_prizes, m_history->game, PrizeChart)});
    refreshValue();

    const bool running = isSimulating();
    SimProgress->setVisible(running);
    CancelSimulation->setVisible(running);
    SimulateAgain->setVisible(!running);
    SimulateAgain->setEnabled(m_history->drawings > 0);
    if (m_simulated)
        SimStatus->setText(
            QStringLiteral("Compared with %1 simulated fair histories.").arg(groupedCount(m_simulated->histories)));
    else if (m_cancelled)
        SimStatus->setText(QStringLiteral("The simulation was cancelled: the simulated figures are left out."));
    else if (m_history->drawings == 0)
        SimStatus->setText(QStringLiteral("No drawings to compare."));
}

void ChancesWindow::showFairnessCharts()
{
    if (!m_simulated) {
        FairnessCharts->setCharts({});
        return;
    }
    FairnessCharts->setCharts(
        {makeFairnessChart(m_simulated->white.fairChiSquares, m_history->white.chiSquare,
                           QStringLiteral("White balls: chi-square of fair histories"), FairnessCharts),
         makeFairnessChart(m_simulated->power.fairChiSquares, m_history->power.chiSquare,
                           QStringLiteral("Powerballs: chi-square of fair histories"), FairnessCharts)});
}

void ChancesWindow::fillTable(QTableWidget *table, const ChancesTable &data)
{
    const QSignalBlocker blocker(table);
    // A screen reader names the table by its section, as the printout titles it.
    table->setAccessibleName(data.title);
    const bool sortable = table == m_tables[ExpectedSection] || table == m_tables[OverdueSection];
    table->setSortingEnabled(false);
    table->setColumnCount(static_cast<int>(data.columns.size()));
    table->setHorizontalHeaderLabels(data.columns);
    table->setRowCount(static_cast<int>(data.rows.size()));
    const QLocale locale;
    for (int r = 0; r < data.rows.size(); ++r) {
        for (int c = 0; c < data.rows[r].size(); ++c) {
            const ChancesCell &cell = data.rows[r][c];
            auto *item = new ChancesItem(chancesCellText(cell, locale));
            // A value cell sorts by its value also where its text says more ("<0.01%").
            if (cell.kind != ChancesCell::Kind::Text)
                item->setData(Qt::UserRole, cell.value);
            else if (cell.sortKey)
                item->setData(Qt::UserRole, *cell.sortKey);
            item->setTextAlignment((data.isNumeric(c) ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
            Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
            if (cell.editable)
                flags |= Qt::ItemIsEditable;
            item->setFlags(flags);
            table->setItem(r, c, item);
        }
    }
    table->setSortingEnabled(sortable);
    fitColumns(table);
}

void ChancesWindow::prizeEdited(QTableWidgetItem *item)
{
    const int row = item->row();
    const int column = item->column();
    if (column != PrizeColumn && !(column == DoublePlayColumn && row < PrizeTierCount))
        return;
    const QString text = item->text().trimmed();
    const std::optional<double> amount = parseDollarAmount(text, QLocale());
    QString problem;
    if (column == PrizeColumn && row == static_cast<int>(PrizeTier::FivePlusPower) && text.isEmpty()) {
        m_prizes.jackpot.reset();
    } else if (!amount) {
        problem = QStringLiteral("\"%1\" is not an amount of dollars. Type an amount such as 4, 2.50 or "
                                 "$1,000,000.")
                      .arg(text);
    } else if (column == PrizeColumn && row == TicketPriceRow) {
        if (*amount <= 0 || !isDollarAmount(*amount))
            problem = QStringLiteral("The ticket price must be more than $0 and no more than $10,000,000,000.");
        else
            m_prizes.ticketPrice = *amount;
    } else if (!isDollarAmount(*amount)) {
        problem =
            QStringLiteral("\"%1\" is more than a prize can be. Type an amount from %2.").arg(text, dollarRangeText());
    } else if (column == DoublePlayColumn) {
        m_prizes.doublePlay[row] = *amount;
    } else if (row == static_cast<int>(PrizeTier::FivePlusPower)) {
        m_prizes.jackpot = *amount > 0 ? amount : std::nullopt;
    } else if (row < PrizeTierCount) {
        m_prizes.fixed[row] = *amount;
    }
    if (problem.isEmpty())
        m_prizes.save();
    else
        m_services.messages->tell(this, problem);
    // QTableWidget must not have its items replaced while it commits an edit.
    QMetaObject::invokeMethod(
        this,
        [this] {
            refresh();
            showValueInputs();
        },
        Qt::QueuedConnection);
}

QWidget *ChancesWindow::buildValuePage()
{
    auto *page = new QWidget(ChancesTabs);
    auto *column = new QVBoxLayout(page);

    auto *inputs = new QGroupBox(QStringLiteral("Inputs"), page);
    inputs->setObjectName(QStringLiteral("ValueInputs"));
    auto *inputsColumn = new QVBoxLayout(inputs);
    auto *form = new QFormLayout;
    form->setFieldGrowthPolicy(QFormLayout::ExpandingFieldsGrow);
    inputsColumn->addLayout(form);
    // Room for the placeholders in a window of any width but the narrowest.
    const int boxWidth = fontMetrics().averageCharWidth() * 36;
    const auto box = [&](const char *name, const QString &caption, const QString &placeholder) {
        auto *edit = new QLineEdit(inputs);
        edit->setObjectName(QString::fromLatin1(name));
        edit->setPlaceholderText(placeholder);
        edit->setMaximumWidth(boxWidth);
        auto *label = new QLabel(caption, inputs);
        label->setBuddy(edit);
        // Named as the label reads, without its access letter and colon.
        edit->setAccessibleName(QString(caption).remove(u'&').remove(u':'));
        form->addRow(label, edit);
        connect(edit, &QLineEdit::editingFinished, this, [this, edit] { valueInputEdited(edit); });
        return edit;
    };
    ValueJackpot = box("ValueJackpot", QStringLiteral("Advertised &jackpot:"), QStringLiteral("such as $500,000,000"));
    ValueCash = box("ValueCash", QStringLiteral("Cash val&ue:"),
                    QStringLiteral("estimated: %1 of the jackpot").arg(shareText(DefaultCashRatio)));
    ValueSales = box("ValueSales", QStringLiteral("&Tickets sold:"), QStringLiteral("estimated from the jackpot"));
    ValueTax = box("ValueTax", QStringLiteral("T&ax rate:"), QStringLiteral("such as 37%"));
    auto *hint = noteLabel("ValueHint", inputs);
    hint->setText(QStringLiteral("Leave the cash value or the tickets sold empty to have them estimated. The jackpot "
                                 "is the one of the Prize Odds tab. A tax rate of 37, 37% or 0.37 is 37%: a number "
                                 "below 1 is a fraction, from 1 up a percentage."));
    inputsColumn->addWidget(hint);
    column->addWidget(inputs);

    ValueTitle = noteLabel("ValueTitle", page);
    QFont bold = ValueTitle->font();
    bold.setBold(true);
    ValueTitle->setFont(bold);
    column->addWidget(ValueTitle);

    const int rowHeight = fontMetrics().height() + 6;
    const auto table = [&](const char *name, const QString &title) {
        auto *t = new QTableWidget(page);
        t->setObjectName(QString::fromLatin1(name));
        t->setAccessibleName(title);
        t->setEditTriggers(QAbstractItemView::NoEditTriggers);
        t->setSelectionBehavior(QAbstractItemView::SelectRows);
        t->setAlternatingRowColors(true);
        t->verticalHeader()->hide();
        t->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        t->verticalHeader()->setDefaultSectionSize(rowHeight);
        t->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
        t->setWordWrap(false);
        t->viewport()->installEventFilter(this);
        return t;
    };
    ValuePartsTable = table("ValuePartsTable", QStringLiteral("Expected return by part"));
    ValueBreakEvenTable = table("ValueBreakEvenTable", QStringLiteral("Break-even jackpot"));
    ValueFiguresTable = table("ValueFiguresTable", QStringLiteral("Inputs and jackpot figures"));
    ValueBreakEvenNotes = noteLabel("ValueBreakEvenNotes", page);
    ValueAssumptionsTitle = noteLabel("ValueAssumptionsTitle", page);
    ValueAssumptionsTitle->setText(QStringLiteral("Assumptions"));
    ValueAssumptionsTitle->setFont(bold);
    ValueAssumptions = noteLabel("ValueAssumptions", page);
    column->addWidget(ValuePartsTable);
    column->addWidget(ValueBreakEvenTable);
    column->addWidget(ValueBreakEvenNotes);
    column->addWidget(ValueFiguresTable);
    column->addWidget(ValueAssumptionsTitle);
    column->addWidget(ValueAssumptions);
    column->addStretch(1);
    return page;
}

TicketValueInputs ChancesWindow::valueInputs() const
{
    TicketValueInputs in;
    if (m_history) {
        in.whiteRange = m_history->game.whiteMax;
        in.powerRange = m_history->game.powerMax;
    }
    in.jackpot = m_prizes.jackpot.value_or(0);
    in.cashValue = m_valueCash;
    in.ticketsSold = m_valueSales;
    in.taxRate = m_valueTax;
    in.prizes = m_prizes;
    return in;
}

void ChancesWindow::showValueInputs()
{
    ValueJackpot->setText(m_prizes.jackpot ? dollarText(*m_prizes.jackpot) : QString());
    ValueCash->setText(m_valueCash ? dollarText(*m_valueCash) : QString());
    ValueSales->setText(m_valueSales ? ticketCountText(*m_valueSales) : QString());
    ValueTax->setText(shareText(m_valueTax));
}

void ChancesWindow::valueInputEdited(QLineEdit *box)
{
    const QString text = box->text().trimmed();
    TicketValueInputs in = valueInputs();
    std::optional<double> jackpot = m_prizes.jackpot;
    QString problem;
    if (box == ValueJackpot) {
        const std::optional<double> amount = parseDollarAmount(text, QLocale());
        if (text.isEmpty())
            jackpot.reset();
        else if (!amount || !(*amount > 0) || !isDollarAmount(*amount))
            problem = QStringLiteral("\"%1\" is not an advertised jackpot. Type an amount of more than $0 and no more "
                                     "than %2, such as $500,000,000.")
                          .arg(text, dollarText(MaxDollarAmount));
        else
            jackpot = amount;
    } else if (box == ValueCash) {
        const std::optional<double> amount = parseDollarAmount(text, QLocale());
        if (text.isEmpty())
            in.cashValue.reset();
        else if (!amount || !isDollarAmount(*amount))
            problem = QStringLiteral("\"%1\" is not a cash value. Type an amount from %2, or leave it empty to have "
                                     "it estimated.")
                          .arg(text, dollarRangeText());
        else
            in.cashValue = amount;
    } else if (box == ValueSales) {
        const std::optional<double> count = parseTicketCount(text, QLocale());
        if (text.isEmpty())
            in.ticketsSold.reset();
        else if (!count)
            problem = QStringLiteral("\"%1\" is not a number of tickets. Type a whole number from 0 to %2, or leave "
                                     "it empty to have it estimated.")
                          .arg(text, ticketCountText(MaxTicketsSold));
        else
            in.ticketsSold = count;
    } else if (box == ValueTax) {
        const std::optional<double> rate = parseTaxRate(text);
        if (!rate)
            problem = QStringLiteral("\"%1\" is not a tax rate. Type a rate from 0 to 100%, such as 37, 37% or 0.37.")
                          .arg(text);
        else
            in.taxRate = *rate;
    }
    if (problem.isEmpty() && jackpot) {
        in.jackpot = *jackpot;
        problem = ticketValueInputError(in);
    }
    if (!problem.isEmpty()) {
        // The boxes show again what is in use before the message, so that nothing changes.
        showValueInputs();
        m_services.messages->tell(this, problem);
        return;
    }
    m_valueCash = in.cashValue;
    m_valueSales = in.ticketsSold;
    m_valueTax = in.taxRate;
    const bool jackpotChanged = jackpot != m_prizes.jackpot;
    m_prizes.jackpot = jackpot;
    showValueInputs();
    if (jackpotChanged) {
        // One jackpot for the window: the prize odds count it too, and it is kept.
        m_prizes.save();
        refresh();
    } else {
        refreshValue();
    }
}

void ChancesWindow::refreshValue()
{
    const auto fill = [this](QTableWidget *table, const QStringList &columns, const QVector<QStringList> &rows,
                             int firstNumeric) {
        table->setColumnCount(static_cast<int>(columns.size()));
        table->setHorizontalHeaderLabels(columns);
        table->setRowCount(static_cast<int>(rows.size()));
        for (int r = 0; r < rows.size(); ++r) {
            for (int c = 0; c < rows[r].size(); ++c) {
                auto *item = new QTableWidgetItem(rows[r][c]);
                item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
                item->setTextAlignment((firstNumeric >= 0 && c >= firstNumeric ? Qt::AlignRight : Qt::AlignLeft) |
                                       Qt::AlignVCenter);
                table->setItem(r, c, item);
            }
        }
        fitColumns(table);
    };
    const auto lineRows = [](const QVector<TicketValueLine> &lines) {
        QVector<QStringList> rows;
        for (const TicketValueLine &line : lines)
            rows.push_back({line.caption, line.value});
        return rows;
    };

    const TicketValueInputs in = valueInputs();
    const QString problem = m_prizes.jackpot ? ticketValueInputError(in) : QString();
    const bool shown = m_prizes.jackpot && problem.isEmpty();
    for (QWidget *w : std::initializer_list<QWidget *>{ValuePartsTable, ValueBreakEvenTable, ValueBreakEvenNotes,
                                                       ValueFiguresTable, ValueAssumptionsTitle, ValueAssumptions})
        w->setVisible(shown);
    if (!shown) {
        ValueTitle->setText(m_prizes.jackpot ? problem
                                             : QStringLiteral("Enter the advertised jackpot to see what a ticket "
                                                              "is worth after tax and shared jackpots."));
        return;
    }
    const TicketValueView view = ticketValueView(ticketValue(in));
    ValueTitle->setText(view.title);
    fill(ValuePartsTable, view.partColumns, view.parts, 1);
    fill(ValueBreakEvenTable, {QStringLiteral("Part"), QStringLiteral("Break-even jackpot")}, lineRows(view.breakEven),
         -1);
    ValueBreakEvenNotes->setText(view.breakEvenSentences.join(QStringLiteral("\n\n")));
    fill(ValueFiguresTable, {QStringLiteral("Figure"), QStringLiteral("Value")}, lineRows(view.inputs + view.jackpot),
         -1);
    QStringList assumptions;
    for (const QString &sentence : view.assumptions)
        assumptions << QStringLiteral("\u2022 ") + sentence;
    ValueAssumptions->setText(assumptions.join(QStringLiteral("\n\n")));
}

void ChancesWindow::startSimulation()
{
    m_simulated.reset();
    m_cancelled = false;
    m_result = std::make_shared<std::optional<SimulatedChances>>();
    const quint64 seed = m_random.next();
    const auto history = m_history;
    const auto result = m_result;
    const int histories = m_histories;
    m_work->start([seed, history, result, histories](const WorkControl &control) {
        RandomSource random(seed);
        *result = simulateFairHistories(
            *history, histories, random, [&](int done) { control.progress(done, histories); }, control.cancelFlag());
    });
    SimProgress->setValue(0);
    SimStatus->setText(QStringLiteral("Simulating %1 fair histories...").arg(groupedCount(m_histories)));
    CancelSimulation->setEnabled(true);
    refresh();
}

void ChancesWindow::simulationProgress(int done)
{
    // A progress posted before Cancel leaves "Cancelling..." as it is.
    if (!isSimulating() || m_work->cancelRequested())
        return;
    SimProgress->setValue(done);
    SimStatus->setText(
        QStringLiteral("Simulating fair histories: %1 of %2").arg(groupedCount(done), groupedCount(m_histories)));
}

void ChancesWindow::simulationFinished(bool)
{
    if (*m_result)
        m_simulated = **m_result;
    else
        m_cancelled = true;
    refresh();
}

void ChancesWindow::stopSimulation()
{
    m_work->stop();
}

void ChancesWindow::cancel()
{
    if (!isSimulating())
        return;
    m_work->cancel();
    CancelSimulation->setEnabled(false);
    SimStatus->setText(QStringLiteral("Cancelling..."));
}

void ChancesWindow::simulateAgain()
{
    if (isSimulating() || m_history->drawings == 0)
        return;
    startSimulation();
}

void ChancesWindow::print()
{
    NumberSummary summary = chancesSummary(m_report, QLocale());
    // The ticket's value at the jackpot entered, as the value command writes it.
    if (const TicketValueInputs in = valueInputs(); m_prizes.jackpot && ticketValueInputError(in).isEmpty())
        summary.sections.push_back(ticketValueSection(ticketValueView(ticketValue(in))));
    printOrOfferPdf(m_services, this, summary, databaseFiles(m_store.path()));
}

void ChancesWindow::exportCsv()
{
    const int section = ChancesTabs->currentIndex();
    if (section < 0 || section >= SectionCount)
        return;
    const ChancesTable &table = m_report.tables[section];
    if (!m_services.files)
        return;
    // Exactly the file the dialog named (and asked about replacing), if the rule for a
    // file the user names allows it.
    const QString fileName = m_services.files->saveFile(
        this, QStringLiteral("Export CSV"), table.key + QStringLiteral(".csv"), QStringLiteral("CSV files (*.csv)"));
    if (fileName.isEmpty())
        return;
    if (QString error; !saveUserFile(fileName, chancesTableCsv(table), databaseFiles(m_store.path()), &error))
        m_services.messages->tell(this, error, MessageBoxes::Icon::Warning);
}

void ChancesWindow::closeEvent(QCloseEvent *event)
{
    stopSimulation();
    event->accept();
}

} // namespace pbz
