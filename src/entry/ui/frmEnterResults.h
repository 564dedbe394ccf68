#pragma once

#include "entry/EntryChecks.h"
#include "services/Services.h"
#include "stats/PBMain.h"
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

// The Enter Drawing Results dialog: a date picked on the calendar (today or earlier, a
// Wednesday or a Saturday) and six numbers typed into the ball boxes are checked and
// appended to the drawing database after its backup copy. A successful append marks
// the history stale, so the next Show History scans again. Modeless; deletes itself
// when closed.
class frmEnterResults : public QWidget, public BallBoxRow {
    Q_OBJECT
public:
    frmEnterResults(const Services &services, const DrawingStore &store, AnalysisState &state,
                    QWidget *parent = nullptr);

    // Opening: Enter Results disabled, the dialog shown, the focus on Cancel, the
    // calendar on today.
    void Form_Load();
    // A click on a day: refused with a message (focus to Cancel, nothing else changes),
    // or accepted into Label6 (focus to an empty Text1, Enter Results enabled).
    void MonthView1_DateClick(const QDate &date);
    // The box checks, then the append of the accepted date and the six numbers, then
    // the confirmation: Yes resets the boxes for another drawing, No closes the dialog.
    void UpdateDB_Click();

    // The date Label6 shows as accepted; invalid until a date is accepted. The row
    // takes this date even when the calendar has moved on since.
    QDate acceptedDate() const { return m_acceptedDate; }
    EntryTexts boxTexts() const;

    QLabel *Label1 = nullptr;
    QCalendarWidget *MonthView1 = nullptr;
    QLabel *Label2 = nullptr;
    QLabel *Label3 = nullptr;
    QLabel *Label4 = nullptr;
    QLabel *Label5 = nullptr;
    QLabel *Label10 = nullptr;
    QLabel *Label11 = nullptr;
    QLabel *Label8 = nullptr;
    // The banner; its clicked() signal opens the lottery's home page.
    ClickableImage *Image1 = nullptr;
    QLabel *Label7 = nullptr;
    QLabel *Label6 = nullptr;
    QPushButton *UpdateDB = nullptr;
    QPushButton *quitform = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Message boxes over the dialog; the dialog is active again when they close.
    void tell(const QString &text, MessageBoxes::Icon icon = MessageBoxes::Icon::None);
    bool ask(const QString &text);
    int boxIndex(QObject *watched) const;
    // Moves the focus to a box; Text2 to Text6 empty themselves when they get the focus.
    void focusBox(int box);

    Twips m_tw;
    Services m_services;
    DrawingStore m_store;
    AnalysisState &m_state;
    QDate m_acceptedDate;
};

} // namespace pbz
