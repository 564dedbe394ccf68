#pragma once

#include "services/Services.h"
#include "store/DrawingStore.h"
#include "widgets/ControlFactory.h"
#include "widgets/Twips.h"

#include <QDate>
#include <QWidget>
#include <array>

class QCalendarWidget;
class QLabel;
class QPushButton;

namespace pbz {

class ClickableImage;

// The Search by date dialog: shows the drawing held on a date picked on the calendar
// (today or earlier, a Wednesday or a Saturday), or says there is none. It only reads
// the database. Modeless; deletes itself when closed.
class frmSearchResults : public QWidget, public BallBoxRow {
    Q_OBJECT
public:
    frmSearchResults(const Services &services, const DrawingStore &store, QWidget *parent = nullptr);

    // Opening: Get Drawing disabled, the dialog shown, the focus on Cancel, the calendar
    // on today.
    void Form_Load();
    // A click on a day: refused with a message (focus to Cancel, nothing else changes),
    // or accepted into Label6 (Get Drawing enabled and focused).
    void MonthView1_DateClick(const QDate &date);
    // Looks the accepted date up: its numbers and heading, or the no-results message
    // with the earlier result left on show. Get Drawing is disabled afterwards.
    void SearchDB_Click();

    // The date Label6 shows as accepted; invalid until a date is accepted. Get Drawing
    // searches this date even when the calendar has moved on since.
    QDate acceptedDate() const { return m_acceptedDate; }

    QLabel *Label12 = nullptr;
    QLabel *Label1 = nullptr;
    QLabel *Label2 = nullptr;
    QCalendarWidget *MonthView1 = nullptr;
    QLabel *Label8 = nullptr;
    ClickableImage *Image1 = nullptr;
    QLabel *Label7 = nullptr;
    QLabel *Label6 = nullptr;
    QLabel *Label9 = nullptr;
    QPushButton *SearchDB = nullptr;
    QPushButton *quitform = nullptr;

private:
    // Message boxes over the dialog; the dialog is active again when they close.
    void tell(const QString &text, MessageBoxes::Icon icon = MessageBoxes::Icon::None);
    Twips m_tw;
    Services m_services;
    DrawingStore m_store;
    QDate m_acceptedDate;
};

} // namespace pbz
