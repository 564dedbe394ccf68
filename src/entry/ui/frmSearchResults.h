#pragma once

#include "entry/ui/DrawingDateDialog.h"

class QLabel;
class QPushButton;

namespace pbz {

class ClickableImage;

// The Search by date dialog: shows the drawing held on a date picked on the calendar
// (today or earlier, a Wednesday or a Saturday), or says there is none. It only reads
// the database. Modeless; deletes itself when closed.
class frmSearchResults : public DrawingDateDialog {
    Q_OBJECT
public:
    frmSearchResults(const Services &services, const DrawingStore &store, QWidget *parent = nullptr);

    // Looks up the date the calendar shows (which a refused click may have moved on from
    // the accepted one): its numbers and heading, or the no-results message with the
    // earlier result left on show. Get Drawing is disabled afterwards.
    void SearchDB_Click();

    QLabel *Label12 = nullptr;
    QLabel *Label1 = nullptr;
    QLabel *Label2 = nullptr;
    QLabel *Label8 = nullptr;
    ClickableImage *Image1 = nullptr;
    QLabel *Label7 = nullptr;
    QLabel *Label9 = nullptr;
    QPushButton *SearchDB = nullptr;
    // The add-ons of the drawing shown, below the design's controls: the Power Play
    // multiplier and the Double Play drawing (empty until a drawing is shown).
    QLabel *PowerPlayLabel = nullptr;
    QLabel *PowerPlayText = nullptr;
    QLabel *DoublePlayLabel = nullptr;
    QLabel *DoublePlayText = nullptr;

protected:
    QPushButton *dateCommand() const override { return SearchDB; }
    // Get Drawing enabled and focused.
    void dateAccepted() override;

private:
    // Label9: the drawing days of the era of the month the calendar shows.
    void showDrawingDays();
};

} // namespace pbz
