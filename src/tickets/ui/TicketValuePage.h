#pragma once

#include "services/Services.h"
#include "stats/NumberSummary.h"
#include "stats/PrizeTiers.h"
#include "tickets/TicketValue.h"

#include <QWidget>
#include <optional>

class QLabel;
class QLineEdit;
class QTableWidget;

namespace pbz {

// What a ticket is worth at the advertised jackpot the user enters, after the cash option,
// tax and shared jackpots: the inputs, each part's price and expected return, the
// break-even jackpots and the assumptions, as the value command writes them. The prize
// table (its jackpot included) belongs to the owner, which keeps it: the page says when the
// user typed another jackpot, and shows the table it is given.
class TicketValuePage : public QWidget {
    Q_OBJECT
public:
    explicit TicketValuePage(const Services &services, QWidget *parent = nullptr);

    // The prizes and the current game the figures are made for; shows them again.
    void setPrizes(const PrizeTable &prizes);
    void setGame(int whiteMax, int powerMax);

    // The cash value, tickets sold and tax rate in use.
    const TicketValueAssumptions &assumptions() const { return m_assumptions; }
    // Every input in use (a jackpot of 0 while none is entered).
    TicketValueInputs inputs() const;
    // The figures as the value command writes them, for a printout; none while there is no
    // jackpot or the inputs disagree.
    std::optional<SummarySection> section() const;

signals:
    // The user typed another jackpot (none: emptied it), checked against the other inputs.
    void jackpotEdited(std::optional<double> jackpot);
    // The cash value, the tickets sold or the tax rate changed.
    void assumptionsChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void build();
    // Takes the text of one input: a bad one is refused with a message, and every input
    // then shows what is in use.
    void inputEdited(QLineEdit *box);
    void showInputs();
    void refresh();
    void fitTable(QTableWidget *table);

    Services m_services;
    PrizeTable m_prizes;
    int m_whiteMax = 69;
    int m_powerMax = 26;
    TicketValueAssumptions m_assumptions;

    QLineEdit *m_jackpot = nullptr;
    QLineEdit *m_cash = nullptr;
    QLineEdit *m_sales = nullptr;
    QLineEdit *m_tax = nullptr;
    QLabel *m_title = nullptr;
    QTableWidget *m_parts = nullptr;
    QTableWidget *m_breakEven = nullptr;
    QLabel *m_breakEvenNotes = nullptr;
    QTableWidget *m_figures = nullptr;
    QLabel *m_assumptionsTitle = nullptr;
    QLabel *m_assumptionsText = nullptr;
};

} // namespace pbz
