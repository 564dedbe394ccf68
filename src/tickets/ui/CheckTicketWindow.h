#pragma once

#include "store/DrawingHistory.h"
#include "tickets/ui/TicketWindow.h"

#include <array>

class QCheckBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;

namespace pbz {

class BallShape;

// Check a Ticket: five white numbers and a Powerball typed into a ball row, checked as
// the entry dialog checks a drawing of the current game, then against every stored
// drawing from a chosen date on: the drawings where the ticket wins, the wins per tier,
// and what playing it in every one of those drawings cost and won at the prize and price
// of each drawing's date, with Power Play and Double Play when their boxes are ticked.
class CheckTicketWindow : public TicketWindow {
    Q_OBJECT
public:
    CheckTicketWindow(const Services &services, const DrawingStore &store, QWidget *parent = nullptr);

    // Reads the drawings (the current game and the first drawing date) and shows the
    // window. False, with the reason shown, when the database cannot be read.
    bool load();
    // Checks the boxes (a refusal names the first bad box and gives it the focus), then
    // the ticket against the drawings, and shows the result.
    void check();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool readHistory();
    void showGame();

    DrawingHistory m_history;
    std::array<BallShape *, 6> m_shapes{};
    std::array<QLineEdit *, 6> m_boxes{}; // Text1..Text6
    QLabel *m_instructions = nullptr;
    QDateEdit *m_since = nullptr;
    QCheckBox *m_powerPlay = nullptr;
    QCheckBox *m_doublePlay = nullptr;
    QPushButton *m_check = nullptr;
    QPushButton *m_close = nullptr;
    QLabel *m_summary = nullptr;
    QTreeWidget *m_wins = nullptr;
    QTreeWidget *m_tiers = nullptr;
    QGroupBox *m_money = nullptr;
    // tickets, cost, fixed prizes, Double Play prizes, jackpots, net
    std::array<QLabel *, 6> m_moneyValues{};
    std::array<QLabel *, 6> m_moneyCaptions{};
    QLabel *m_note = nullptr;
};

} // namespace pbz
