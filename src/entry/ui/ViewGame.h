#pragma once

#include "services/Services.h"
#include "store/DrawingStore.h"
#include "widgets/ControlFactory.h"

#include <QPointer>
#include <QWidget>
#include <array>

class QLabel;
class QPushButton;

namespace pbz {

// The drawing viewer: the five white balls and the Powerball of the drawing behind a
// list row's Last Date. Read only; there is one viewer at a time. Deletes itself when
// closed.
class ViewGame : public QWidget, public BallBoxRow {
    Q_OBJECT
public:
    explicit ViewGame(QWidget *parent = nullptr);

    // Fills the viewer: "Winning Results for: " + the date text, the six numbers, and below
    // them the add-ons of that drawing of `date`.
    void showDrawing(const QString &dateText, const std::array<QString, 6> &balls, const DrawingAddOns &addOns,
                     const QDate &date);

    // Shows the drawing of a Last Date text (as the lists wrote it) in the one viewer,
    // opening it or refilling it and bringing it to the front. An empty text, or one
    // that names no drawing, gives "Game date not found!" and leaves the viewer alone;
    // a database that cannot be read gets a message naming the file and the reason.
    static void showGame(QPointer<ViewGame> &viewer, QWidget *owner, const Services &services,
                         const DrawingStore &store, const QString &selectedGameDate);

    QLabel *Label1 = nullptr;
    QLabel *Label8 = nullptr;
    QPushButton *Command1 = nullptr;
    // The add-ons of the drawing shown, below the design's controls.
    QLabel *PowerPlayLabel = nullptr;
    QLabel *PowerPlayText = nullptr;
    QLabel *DoublePlayLabel = nullptr;
    QLabel *DoublePlayText = nullptr;
};

} // namespace pbz
