/*
 * Works out and shows the worth of a ticket from a prize table, the size of the game and the
 * user's assumptions. Those stored values are the truth and the input boxes only display them: an
 * edit is read into copies, checked, stored, shown again and then announced by signal. refresh()
 * takes the stored values through the input check, the calculation and the text view into the
 * title, tables and notes; section() follows the same path for a printout. The tables have no
 * vertical scrolling of their own, so they are refitted whenever they are filled or their
 * viewports change size.
 */
#include "tickets/ui/TicketValuePage.h"

#include "tickets/Money.h"
#include "tickets/TicketValueText.h"

#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>

namespace pbz {

namespace {

// Makes a wrapping text whose words can be selected with the mouse and copied; the object name is
// the caller's.
QLabel *noteLabel(const char *name, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

// Turns caption and value pairs into the two-column rows that the fill step of refresh() takes.
QVector<QStringList> lineRows(const QVector<TicketValueLine> &lines)
{
    QVector<QStringList> rows;
    for (const TicketValueLine &line : lines)
        rows.push_back({line.caption, line.value});
    return rows;
}

} // namespace

// build() must come first, since showInputs() and refresh() use the widgets it creates.
TicketValuePage::TicketValuePage(const Services &services, QWidget *parent)
    : QWidget(parent)
    , m_services(services)
{
    setObjectName(QStringLiteral("TicketValue"));
    build();
    showInputs();
    refresh();
}

void TicketValuePage::build()
{
    auto *column = new QVBoxLayout(this);

    auto *inputs = new QGroupBox(QStringLiteral("Inputs"), this);
    inputs->setObjectName(QStringLiteral("ValueInputs"));
    auto *inputsColumn = new QVBoxLayout(inputs);
    auto *form = new QFormLayout;
    form->setFieldGrowthPolicy(QFormLayout::ExpandingFieldsGrow);
    inputsColumn->addLayout(form);
    // Room for the placeholders in a window of any width but the narrowest.
    const int boxWidth = fontMetrics().averageCharWidth() * 36;
    // Makes one captioned input box and adds it to the form. The helper captures by reference,
    // which holds because it is called only while build() runs.
    const auto box = [&](const char *name, const QString &caption, const QString &placeholder) {
        auto *edit = new QLineEdit(inputs);
        edit->setObjectName(QString::fromLatin1(name));
        edit->setPlaceholderText(placeholder);
        edit->setMaximumWidth(boxWidth);
        auto *label = new QLabel(caption, inputs);
        // The buddy makes the caption's access key move the focus into the box.
        label->setBuddy(edit);
        // Named as the label reads, without its access letter and colon.
        edit->setAccessibleName(QString(caption).remove(u'&').remove(u':'));
        form->addRow(label, edit);
        // Sent on Return or when the box loses the focus, not at each key. The box pointer is
        // captured by value because the connection outlives build(). The setText() calls in
        // showInputs() do not send this signal, so showing the values does not start another edit.
        connect(edit, &QLineEdit::editingFinished, this, [this, edit] { inputEdited(edit); });
        return edit;
    };
    m_jackpot = box("ValueJackpot", QStringLiteral("Advertised &jackpot:"), QStringLiteral("such as $500,000,000"));
    m_cash = box("ValueCash", QStringLiteral("Cash val&ue:"),
                 QStringLiteral("estimated: %1 of the jackpot").arg(shareText(DefaultCashRatio)));
    m_sales = box("ValueSales", QStringLiteral("&Tickets sold:"), QStringLiteral("estimated from the jackpot"));
    m_tax = box("ValueTax", QStringLiteral("T&ax rate:"), QStringLiteral("such as 37%"));
    auto *hint = noteLabel("ValueHint", inputs);
    hint->setText(QStringLiteral("Leave the cash value or the tickets sold empty to have them estimated. The jackpot "
                                 "is the one of the Prize Odds tab. A tax rate of 37, 37% or 0.37 is 37%: a number "
                                 "below 1 is a fraction, from 1 up a percentage."));
    inputsColumn->addWidget(hint);
    column->addWidget(inputs);

    m_title = noteLabel("ValueTitle", this);
    QFont bold = m_title->font();
    bold.setBold(true);
    m_title->setFont(bold);
    column->addWidget(m_title);

    const int rowHeight = fontMetrics().height() + 6;
    // Makes one read-only table; its columns and rows are set by refresh().
    const auto table = [&](const char *name, const QString &title) {
        auto *t = new QTableWidget(this);
        t->setObjectName(QString::fromLatin1(name));
        t->setAccessibleName(title);
        t->setEditTriggers(QAbstractItemView::NoEditTriggers);
        t->setSelectionBehavior(QAbstractItemView::SelectRows);
        t->setAlternatingRowColors(true);
        t->verticalHeader()->hide();
        // Fixed rows of one height make the header's length the row count times rowHeight, which
        // fitTable() relies on for the table's height, even though the header is hidden.
        t->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        t->verticalHeader()->setDefaultSectionSize(rowHeight);
        t->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
        // Not needed, as fitTable() makes the table as tall as its rows; a bar here would also
        // take width from the columns.
        t->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        t->setWordWrap(false);
        // The viewport is watched rather than the table, because its width is the one the columns
        // share.
        t->viewport()->installEventFilter(this);
        return t;
    };
    m_parts = table("ValuePartsTable", QStringLiteral("Expected return by part"));
    m_breakEven = table("ValueBreakEvenTable", QStringLiteral("Break-even jackpot"));
    m_figures = table("ValueFiguresTable", QStringLiteral("Inputs and jackpot figures"));
    m_breakEvenNotes = noteLabel("ValueBreakEvenNotes", this);
    m_assumptionsTitle = noteLabel("ValueAssumptionsTitle", this);
    m_assumptionsTitle->setText(QStringLiteral("Assumptions"));
    m_assumptionsTitle->setFont(bold);
    m_assumptionsText = noteLabel("ValueAssumptions", this);
    column->addWidget(m_parts);
    column->addWidget(m_breakEven);
    column->addWidget(m_breakEvenNotes);
    column->addWidget(m_figures);
    column->addWidget(m_assumptionsTitle);
    column->addWidget(m_assumptionsText);
    // Takes up spare height, so that the contents stay together at the top.
    column->addStretch(1);
}

// Replaces the whole table, jackpot included, and keeps the assumptions. It sends no signal, so
// the owner can call it in answer to jackpotEdited() without starting a loop.
void TicketValuePage::setPrizes(const PrizeTable &prizes)
{
    m_prizes = prizes;
    showInputs();
    refresh();
}

// No input box shows the game, so only the figures are made again.
void TicketValuePage::setGame(int whiteMax, int powerMax)
{
    m_whiteMax = whiteMax;
    m_powerMax = powerMax;
    refresh();
}

TicketValueInputs TicketValuePage::inputs() const
{
    return ticketValueInputs(m_prizes, m_whiteMax, m_powerMax, m_assumptions);
}

std::optional<SummarySection> TicketValuePage::section() const
{
    const TicketValueInputs in = inputs();
    // The jackpot is tested on its own because inputs() gives 0 for a missing one; an empty error
    // text means that the inputs agree.
    if (!m_prizes.jackpot || !ticketValueInputError(in).isEmpty())
        return std::nullopt;
    return ticketValueSection(ticketValueView(ticketValue(in)));
}

// Writes the stored values into the boxes, so a typed value comes back in the page's own format. A
// value not given leaves its box empty, which lets the placeholder show.
void TicketValuePage::showInputs()
{
    m_jackpot->setText(m_prizes.jackpot ? dollarText(*m_prizes.jackpot) : QString());
    m_cash->setText(m_assumptions.cashValue ? dollarText(*m_assumptions.cashValue) : QString());
    m_sales->setText(m_assumptions.ticketsSold ? ticketCountText(*m_assumptions.ticketsSold) : QString());
    m_tax->setText(shareText(m_assumptions.taxRate));
}

// Works on copies of the assumptions and the jackpot, and nothing is stored until the new value
// has passed its checks.
void TicketValuePage::inputEdited(QLineEdit *box)
{
    const QString text = box->text().trimmed();
    const QLocale locale;
    TicketValueAssumptions next = m_assumptions;
    std::optional<double> jackpot = m_prizes.jackpot;
    QString problem;
    // An empty jackpot is none, an empty cash value or count of tickets is estimated; the
    // rest is the value command's check.
    if (box == m_jackpot)
        jackpot = text.isEmpty() ? std::nullopt : readJackpot(text, locale, &problem);
    else if (box == m_cash)
        next.cashValue = text.isEmpty() ? std::nullopt : readCashValue(text, locale, &problem);
    else if (box == m_sales)
        next.ticketsSold = text.isEmpty() ? std::nullopt : readTicketsSold(text, locale, &problem);
    else if (const std::optional<double> rate = readTaxRate(text, &problem))
        next.taxRate = *rate;
    // A value that reads well on its own can still disagree with the others, so the full set is
    // tried on a copy of the prize table. Without a jackpot this check is left out, and it is made
    // once a jackpot is typed.
    if (problem.isEmpty() && jackpot) {
        PrizeTable prizes = m_prizes;
        prizes.jackpot = jackpot;
        problem = ticketValueInputError(ticketValueInputs(prizes, m_whiteMax, m_powerMax, next));
    }
    if (!problem.isEmpty()) {
        // The boxes show again what is in use before the message, so that nothing changes.
        showInputs();
        // If the message takes the focus, the box can send editingFinished again; by then it holds
        // the text in use, not the refused one.
        m_services.messages->tell(this, problem);
        return;
    }
    // Compared before the members are overwritten below; a value equal to the stored one sends no
    // signal.
    const bool jackpotChanged = jackpot != m_prizes.jackpot;
    const bool assumptionsChanged = next.cashValue != m_assumptions.cashValue ||
                                    next.ticketsSold != m_assumptions.ticketsSold ||
                                    next.taxRate != m_assumptions.taxRate;
    // Stored and shown before the signals go out, so that a slot calling inputs() or section()
    // gets the new values.
    m_assumptions = next;
    m_prizes.jackpot = jackpot;
    showInputs();
    refresh();
    if (jackpotChanged)
        emit jackpotEdited(jackpot);
    // The local flag hides the signal of the same name, hence the this-> in the emit.
    if (assumptionsChanged)
        emit this->assumptionsChanged();
}

void TicketValuePage::refresh()
{
    // Fills one table. Columns from firstNumeric on are aligned right: 1 keeps the first column
    // left and puts the rest right, and -1 keeps every column left.
    const auto fill = [this](QTableWidget *table, const QStringList &columns, const QVector<QStringList> &rows,
                             int firstNumeric) {
        // The column count goes first, because labels are set only for columns that exist.
        // Lowering the row count below drops rows left from an earlier fill.
        table->setColumnCount(static_cast<int>(columns.size()));
        table->setHorizontalHeaderLabels(columns);
        table->setRowCount(static_cast<int>(rows.size()));
        for (int r = 0; r < rows.size(); ++r) {
            for (int c = 0; c < rows[r].size(); ++c) {
                auto *item = new QTableWidgetItem(rows[r][c]);
                item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
                item->setTextAlignment((firstNumeric >= 0 && c >= firstNumeric ? Qt::AlignRight : Qt::AlignLeft) |
                                       Qt::AlignVCenter);
                // The table takes ownership of the item and deletes the one it replaces.
                table->setItem(r, c, item);
            }
        }
        // Only after the cells are filled, as the column widths are measured from their texts.
        fitTable(table);
    };

    const TicketValueInputs in = inputs();
    // There are three states: no jackpot asks for one, inputs that disagree show the reason, and
    // otherwise the figures appear. The title is not among the widgets hidden below because it
    // carries the message in the first two.
    const QString problem = m_prizes.jackpot ? ticketValueInputError(in) : QString();
    const bool shown = m_prizes.jackpot && problem.isEmpty();
    for (QWidget *w : std::initializer_list<QWidget *>{m_parts, m_breakEven, m_breakEvenNotes, m_figures,
                                                       m_assumptionsTitle, m_assumptionsText})
        w->setVisible(shown);
    if (!shown) {
        m_title->setText(m_prizes.jackpot ? problem
                                          : QStringLiteral("Enter the advertised jackpot to see what a ticket is "
                                                           "worth after tax and shared jackpots."));
        return;
    }
    const TicketValueView view = ticketValueView(ticketValue(in));
    m_title->setText(view.title);
    fill(m_parts, view.partColumns, view.parts, 1);
    fill(m_breakEven, {QStringLiteral("Part"), QStringLiteral("Break-even jackpot")}, lineRows(view.breakEven), -1);
    m_breakEvenNotes->setText(view.breakEvenSentences.join(QStringLiteral("\n\n")));
    fill(m_figures, {QStringLiteral("Figure"), QStringLiteral("Value")}, lineRows(view.inputs + view.jackpot), -1);
    QStringList assumptions;
    for (const QString &sentence : view.assumptions)
        assumptions << QStringLiteral("\u2022 ") + sentence;
    m_assumptionsText->setText(assumptions.join(QStringLiteral("\n\n")));
}

// Refits the table whose viewport changed size and lets the event go on. The height set by
// fitTable() can bring another resize, but the column widths depend on the viewport's width and
// not its height, so an unchanged width gives the same result again.
bool TicketValuePage::eventFilter(QObject *watched, QEvent *event)
{
    // The table pointers are null until build() has assigned them, and an event can arrive before
    // that.
    if (event->type() == QEvent::Resize)
        for (QTableWidget *table : {m_parts, m_breakEven, m_figures})
            if (table && watched == table->viewport())
                fitTable(table);
    return QWidget::eventFilter(watched, event);
}

void TicketValuePage::fitTable(QTableWidget *table)
{
    // Each column as wide as its texts, the room left over shared out in proportion, so
    // that the table spans the page; and as tall as its rows, so that it never scrolls up
    // and down (the page does).
    const int columns = table->columnCount();
    const QHeaderView *header = table->horizontalHeader();
    QVector<int> widths(columns);
    int total = 0;
    for (int c = 0; c < columns; ++c) {
        // The wider of cells and caption, plus one average character of air. The cast is needed
        // because QTableWidget's override of sizeHintForColumn() is protected, while the base
        // class declares it public.
        widths[c] =
            std::max(static_cast<QAbstractItemView *>(table)->sizeHintForColumn(c), header->sectionSizeHint(c)) +
            fontMetrics().averageCharWidth();
        total += widths[c];
    }
    // Widths of 100 and 50 in a viewport of 210 leave 60, shared as 40 and 20, so the columns
    // become 140 and 70. Whole-number division can leave a few pixels over, fewer than there are
    // columns. With negative room the columns keep their own widths and the table scrolls
    // sideways.
    const int room = table->viewport()->width() - total;
    for (int c = 0; c < columns; ++c)
        table->setColumnWidth(c, widths[c] + (room > 0 && total > 0 ? room * widths[c] / total : 0));
    const QMargins frame = table->contentsMargins();
    // Room for the horizontal bar, which would otherwise cover the last row.
    const int scrollBar = room < 0 ? table->horizontalScrollBar()->sizeHint().height() : 0;
    // A header of 24, five rows of 22 and margins of 1 above and below make 136; a horizontal bar
    // of 16 makes it 152.
    table->setFixedHeight(header->sizeHint().height() + table->verticalHeader()->length() + frame.top() +
                          frame.bottom() + scrollBar);
}

} // namespace pbz
