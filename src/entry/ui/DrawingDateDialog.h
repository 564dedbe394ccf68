#pragma once

#include "services/Services.h"
#include "store/DrawingStore.h"
#include "widgets/ControlFactory.h"
#include "widgets/Twips.h"

#include <QDate>
#include <QWidget>

class QCalendarWidget;
class QLabel;
class QPushButton;

namespace pbz {

// What the entry dialog and the search dialog share: a fixed tool window with a month
// calendar (MonthView1) whose clicked day is checked as a drawing date and, when
// accepted, shown in Label6; a command button that works on the accepted date; Cancel
// (quitform); the ball boxes; and message boxes that leave the dialog active.
class DrawingDateDialog : public QWidget, public BallBoxRow {
    Q_OBJECT
public:
    // Opening: the command disabled, the dialog shown, the focus on Cancel, the calendar
    // on today.
    void Form_Load();
    // A click on a day: refused with a message (focus to Cancel, nothing else changes),
    // or accepted into Label6, after which dateAccepted() runs.
    void MonthView1_DateClick(const QDate &date);

    // The date Label6 shows as accepted; invalid until a date is accepted.
    QDate acceptedDate() const { return m_acceptedDate; }

    QCalendarWidget *MonthView1 = nullptr;
    QLabel *Label6 = nullptr;
    QPushButton *quitform = nullptr;

protected:
    // A tool window of the given client size in twips, deleted when closed.
    DrawingDateDialog(const Services &services, const DrawingStore &store, const char *name, const QString &title,
                      QSize clientTwips, QWidget *parent);

    // The button that works on the accepted date (Enter Results, Get Drawing).
    virtual QPushButton *dateCommand() const = 0;
    // What the dialog does once a date is accepted.
    virtual void dateAccepted() = 0;

    // Message boxes over the dialog; the dialog is active again when they close.
    void tell(const QString &text, MessageBoxes::Icon icon = MessageBoxes::Icon::None);
    bool ask(const QString &text);

    Twips m_tw;
    Services m_services;
    DrawingStore m_store;
    QDate m_acceptedDate;
};

} // namespace pbz
