#include "entry/ui/ViewGame.h"

#include "entry/EntryChecks.h"
#include "platform/DatabaseGuard.h"
#include "services/TextFormat.h"
#include "widgets/BallShape.h"
#include "widgets/ControlFactory.h"
#include "widgets/WindowKeys.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace pbz {

namespace {
// The client area the controls are laid out in, in twips: the design's, tall enough for
// the Close button with a margin below it, and two rows below that for the add-ons of the
// drawing shown.
constexpr int ClientWidth = 5685;
constexpr int ClientHeight = 3030;
constexpr int AddOnRowTop = 2400;

QString notFoundMessage()
{
    return QStringLiteral("Game date not found!");
}
} // namespace

ViewGame::ViewGame(QWidget *parent)
    : QWidget(parent, toolWindowFlags())
{
    setObjectName(QStringLiteral("ViewGame"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Drawing Results"));
    const Twips tw{static_cast<double>(logicalDpiX())};
    setFixedSize(tw(ClientWidth), tw(ClientHeight));

    Label1 = makeLabel(this, "Label1", QStringLiteral("Winning Results for: "), tw.rect(600, 240, 4515, 315),
                       designFont("Arial", 9, true), Qt::AlignCenter);
    placeBallBoxes(this, tw, 420, 900, true);
    for (QLineEdit *box : m_boxes)
        box->setFocusPolicy(Qt::NoFocus);
    Label8 = makeLabel(this, "Label8", QStringLiteral("PB"), tw.rect(4740, 1680, 495, 255),
                       designFont("Tahoma", 9.75, true), Qt::AlignCenter);
    Command1 = makeCommandButton(this, "Command1", QStringLiteral("Close"), tw.rect(2460, 1920, 795, 315));
    connect(Command1, &QPushButton::clicked, this, &QWidget::close);

    const QFont plain = designFont("MS Sans Serif", 8.25);
    PowerPlayLabel = makeLabel(this, "PowerPlayLabel", QStringLiteral("Power Play:"),
                               tw.rect(240, AddOnRowTop, 1260, 255), plain, Qt::AlignRight | Qt::AlignVCenter);
    PowerPlayText = makeLabel(this, "PowerPlayText", QString(), tw.rect(1560, AddOnRowTop, 3885, 255), plain,
                              Qt::AlignLeft | Qt::AlignVCenter);
    DoublePlayLabel = makeLabel(this, "DoublePlayLabel", QStringLiteral("Double Play:"),
                                tw.rect(240, AddOnRowTop + 300, 1260, 255), plain, Qt::AlignRight | Qt::AlignVCenter);
    DoublePlayText = makeLabel(this, "DoublePlayText", QString(), tw.rect(1560, AddOnRowTop + 300, 3885, 255), plain,
                               Qt::AlignLeft | Qt::AlignVCenter);
    PowerPlayLabel->setBuddy(PowerPlayText);
    DoublePlayLabel->setBuddy(DoublePlayText);
    closeOnEscape(this, Command1);
}

void ViewGame::showDrawing(const QString &dateText, const std::array<QString, 6> &balls, const DrawingAddOns &addOns,
                           const QDate &date)
{
    for (int k = 0; k < 6; ++k)
        m_boxes[k]->setText(balls[k]);
    Label1->setText(QStringLiteral("Winning Results for: ") + dateText);
    PowerPlayText->setText(powerPlayShownText(addOns, date));
    DoublePlayText->setText(doublePlayShownText(addOns, date));
}

void ViewGame::showGame(QPointer<ViewGame> &viewer, QWidget *owner, const Services &services, const DrawingStore &store,
                        const QString &selectedGameDate)
{
    if (selectedGameDate.isEmpty()) {
        services.messages->tell(owner, notFoundMessage());
        return;
    }
    if (!ensureDatabase(store, *services.messages, owner))
        return;
    // The lists write Last Date in the short date format; read it back with that format.
    const LookupResult result = store.FetchDrawingByDateText(selectedGameDate, shortDateFormat());
    if (result.status == LookupResult::Status::Failed) {
        services.messages->tell(owner, result.error, MessageBoxes::Icon::Warning);
        return;
    }
    if (!result.found()) {
        services.messages->tell(owner, notFoundMessage());
        return;
    }
    const bool opening = !viewer;
    if (opening)
        viewer = new ViewGame(owner);
    viewer->showDrawing(selectedGameDate, result.balls, result.addOns, result.gameDate);
    if (opening)
        centreOnScreen(viewer);
    bringToFront(viewer);
}

} // namespace pbz
