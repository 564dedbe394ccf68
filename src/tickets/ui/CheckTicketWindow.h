#pragma once

#include "entry/EntryChecks.h"
#include "store/DrawingHistory.h"
#include "tickets/ui/TicketWindow.h"

#include <array>
#include <optional>

class QCheckBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;

namespace pbz {

class BallShape;
class HistoryChangedNote;
class HistoryFollower;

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
    // What a check was asked for: a result on the history as it now stands is shown for
    // the same question, or the window says its result is older.
    struct Question {
        EntryTexts texts;
        QDate since;
        bool powerPlay = false;
        bool doublePlay = false;
        friend bool operator==(const Question &, const Question &) = default;
    };
    Question question() const;
    bool readHistory();
    void showGame();
    // The width the list of wins asks for its rows, and the room kept for them at the start.
    int winsWidth() const;
    void reserveWinsWidth();
    // The stored drawings changed: the result is made again for the same ticket, or the
    // band says it is older when the boxes hold another one now.
    void historyChanged();

    DrawingHistory m_history;
    HistoryFollower *m_follower = nullptr;
    HistoryChangedNote *m_changed = nullptr;
    std::optional<Question> m_checked; // the question the result shown answers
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
    int m_reservedWidth = 0;
    QTreeWidget *m_tiers = nullptr;
    QGroupBox *m_money = nullptr;
    // tickets, cost, fixed prizes, Double Play prizes, jackpots, net
    std::array<QLabel *, 6> m_moneyValues{};
    std::array<QLabel *, 6> m_moneyCaptions{};
    QLabel *m_note = nullptr;
};

} // namespace pbz
