#pragma once

#include "services/BackgroundWork.h"
#include "services/Services.h"
#include "store/DrawingStore.h"
#include "wheels/Wheel.h"
#include "wheels/WheelText.h"
#include "widgets/Twips.h"

#include <QWidget>
#include <atomic>
#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QTimer;
class QTreeWidget;

namespace pbz {

class HistoryChangedNote;
class HistoryFollower;

// Wheel: the fewest tickets found for a guarantee "T if M" on white numbers of the current
// game. The search runs on a thread of its own (one search per processor), with a progress
// bar and Cancel; the wheel shown has passed the check of every combination of M of the
// numbers. It prints, exports as CSV and goes into the pick journal; Check Tickets says
// which guarantees a file of tickets meets.
class WheelWindow : public QWidget {
    Q_OBJECT
public:
    WheelWindow(const Services &services, const DrawingStore &store, QWidget *parent = nullptr);
    // A search still going is cancelled and waited for.
    ~WheelWindow() override;

    void load();
    // Starts a search for the numbers, guarantee and Powerballs in the boxes (bad input is
    // refused with a message and changes nothing).
    void build();
    // Stops the search; the smallest wheel found so far is checked and shown.
    void cancel();
    // Reads a tickets file the user names and shows the guarantees its tickets meet.
    void checkTickets();
    void print();
    void exportCsv();
    // Keeps every ticket of the wheel in My Picks (they need a Powerball).
    void addToPicks();

    bool isRunning() const { return m_work->running(); }
    // The wheel shown (no tickets before the first).
    const Wheel &wheel() const { return m_wheel; }

signals:
    // A search ended: built, cancelled or failed.
    void buildEnded();
    // Tickets went into the pick journal.
    void picksKept();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    // What the search and the window share; the search keeps it alive on its own.
    struct Run {
        std::atomic<int> smallest{0}; // the smallest wheel found so far (0: none yet)
        int bestKnown = 0;            // the best known size for the request (0: none)
        WheelBuild build;
        qint64 startedMs = 0;
        int timeLimitMs = 0;
    };

    std::optional<WheelRequest> readRequest();
    void showProgress();
    void buildFinished(bool cancelled);
    void showWheel();
    // The list's least height: the room kept for the texts above it, less what they take.
    void fitList();
    void setBusy(bool busy);
    // The stored drawings changed: a wheel of another game than today's says so.
    void historyChanged();
    void tell(const QString &text, MessageBoxes::Icon icon = MessageBoxes::Icon::None);

    Twips m_tw;
    int m_listRoom = 0; // the list's least height before a result
    Services m_services;
    DrawingStore m_store;
    Game m_game = DesignGame; // the current game of the last wheel built
    HistoryFollower *m_follower = nullptr;
    HistoryChangedNote *m_changed = nullptr;
    std::shared_ptr<Run> m_run;
    BackgroundWork *m_work = nullptr;
    QTimer *m_progressTimer = nullptr;
    Wheel m_wheel;
    double m_ticketPrice = 2;
    // The price of one ticket with the add-ons ticked.
    WheelPrice price() const;

    QLineEdit *m_numbers = nullptr;
    QSpinBox *m_match = nullptr;
    QSpinBox *m_drawn = nullptr;
    QLineEdit *m_powerBalls = nullptr;
    QLineEdit *m_keys = nullptr;
    QSpinBox *m_timeLimit = nullptr;
    QPushButton *m_build = nullptr;
    QPushButton *m_cancel = nullptr;
    QProgressBar *m_progress = nullptr;
    QLabel *m_status = nullptr;
    QLabel *m_result = nullptr;
    QCheckBox *m_powerPlay = nullptr;
    QCheckBox *m_doublePlay = nullptr;
    QLabel *m_honesty = nullptr;
    QTreeWidget *m_tickets = nullptr;
    QPushButton *m_checkTickets = nullptr;
    QPushButton *m_print = nullptr;
    QPushButton *m_exportCsv = nullptr;
    QPushButton *m_addToPicks = nullptr;
    QPushButton *m_close = nullptr;
};

} // namespace pbz
