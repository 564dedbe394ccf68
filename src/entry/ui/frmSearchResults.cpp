#include "entry/ui/frmSearchResults.h"

#include "entry/EntryChecks.h"
#include "platform/DatabaseGuard.h"
#include "services/TextFormat.h"
#include "store/DrawingRules.h"
#include "widgets/BallShape.h"
#include "widgets/ClickableImage.h"
#include "widgets/ControlFactory.h"
#include "widgets/WindowKeys.h"

#include <QCalendarWidget>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <algorithm>

namespace pbz {

namespace {
// The client area the controls are laid out in, in twips: the design's, and a row below
// it for the add-ons of the drawing shown.
constexpr int ClientWidth = 8655;
constexpr int ClientHeight = 5190;
constexpr int AddOnRowTop = 4800;
// Label9's designed place; the longer text of the Monday drawings widens it.
constexpr int Label9Left = 480;
constexpr int Label9Width = 2295;
constexpr int Label9WideWidth = 2880;
} // namespace

frmSearchResults::frmSearchResults(const Services &services, const DrawingStore &store, QWidget *parent)
    : DrawingDateDialog(services, store, "frmSearchResults", QStringLiteral("Search History for Winners by Date"),
                        QSize(ClientWidth, ClientHeight), parent)
{
    const Twips &tw = m_tw;

    Label12 = makeLabel(this, "Label12", QStringLiteral("Search for Winning Numbers by Date"),
                        tw.rect(2160, 300, 4815, 375), designFont("MS Sans Serif", 12, true), Qt::AlignCenter);
    const QFont heading = designFont("Arial", 9.75, true);
    Label1 = makeLabel(this, "Label1", QStringLiteral("Click on date to search"), tw.rect(360, 1320, 2535, 255),
                       heading, Qt::AlignCenter);
    Label2 = makeLabel(this, "Label2", QStringLiteral("Here are the Winning PowerBall Numbers"),
                       tw.rect(3600, 1320, 4755, 255), heading, Qt::AlignCenter);
    MonthView1 = makeMonthView(this, tw.rect(240, 1800, 2700, 2370));

    placeBallBoxes(this, tw, 3480, 1800, true);
    Label8 = makeLabel(this, "Label8", QStringLiteral("PB"), tw.rect(7800, 2580, 495, 255),
                       designFont("Tahoma", 9.75, true), Qt::AlignCenter);

    Image1 = makeBanner(this, tw.rect(3360, 3060, 1800, 390));
    const QFont plain = designFont("MS Sans Serif", 8.25);
    Label7 = makeLabel(this, "Label7", QStringLiteral("Drawing Date: "), tw.rect(5520, 3120, 1095, 255), plain,
                       Qt::AlignRight | Qt::AlignVCenter);
    Label6 = makeDateLabel(this, tw.rect(6720, 3060, 1455, 315), Label7);
    Label9 = makeLabel(this, "Label9", QStringLiteral("Drawings held on Wed and Sat"),
                       tw.rect(Label9Left, 4320, Label9Width, 255), plain);
    SearchDB = makeCommandButton(this, "SearchDB", QStringLiteral("Get Drawing"), tw.rect(4380, 4260, 1215, 375));
    quitform = makeCommandButton(this, "quitform", QStringLiteral("Cancel"), tw.rect(6420, 4260, 1095, 375));

    // The add-ons of the drawing shown, in a row of their own under the design's controls.
    PowerPlayLabel = makeLabel(this, "PowerPlayLabel", QStringLiteral("Power Play:"),
                               tw.rect(240, AddOnRowTop, 1020, 255), plain, Qt::AlignRight | Qt::AlignVCenter);
    PowerPlayText = makeLabel(this, "PowerPlayText", QString(), tw.rect(1320, AddOnRowTop, 1620, 255), plain,
                              Qt::AlignLeft | Qt::AlignVCenter);
    DoublePlayLabel = makeLabel(this, "DoublePlayLabel", QStringLiteral("Double Play:"),
                                tw.rect(3480, AddOnRowTop, 1260, 255), plain, Qt::AlignRight | Qt::AlignVCenter);
    DoublePlayText = makeLabel(this, "DoublePlayText", QString(), tw.rect(4800, AddOnRowTop, 3615, 255), plain,
                               Qt::AlignLeft | Qt::AlignVCenter);
    PowerPlayLabel->setBuddy(PowerPlayText);
    DoublePlayLabel->setBuddy(DoublePlayText);

    // The boxes only show a result: the tab order goes from the calendar to the buttons.
    for (QLineEdit *box : m_boxes)
        box->setFocusPolicy(Qt::NoFocus);
    setTabOrder(MonthView1, SearchDB);
    setTabOrder(SearchDB, quitform);

    connect(MonthView1, &QCalendarWidget::clicked, this, &frmSearchResults::MonthView1_DateClick);
    connect(MonthView1, &QCalendarWidget::currentPageChanged, this, &frmSearchResults::showDrawingDays);
    showDrawingDays();
    connect(SearchDB, &QPushButton::clicked, this, &frmSearchResults::SearchDB_Click);
    connect(quitform, &QPushButton::clicked, this, &QWidget::close);
    closeOnEscape(this, quitform);
}

void frmSearchResults::showDrawingDays()
{
    // The days of the month the calendar shows, or of today while it shows a later one.
    const QDate monthEnd = QDate(MonthView1->yearShown(), MonthView1->monthShown(), 1).addMonths(1).addDays(-1);
    const QString text = drawingDaysLabelText(std::min(monthEnd, m_services.clock->today()));
    Label9->setText(text);
    const bool designText = text == QStringLiteral("Drawings held on Wed and Sat");
    Label9->resize(m_tw(designText ? Label9Width : Label9WideWidth), Label9->height());
}

void frmSearchResults::dateAccepted()
{
    // Enabling comes first because a disabled button cannot take the focus.
    SearchDB->setEnabled(true);
    SearchDB->setFocus();
}

void frmSearchResults::SearchDB_Click()
{
    if (!m_acceptedDate.isValid())
        return; // Get Drawing is disabled until a date is accepted
    const QPointer<frmSearchResults> alive(this);
    if (!ensureDatabase(m_store, *m_services.messages, this) || !alive)
        return;
    const QDate date = MonthView1->selectedDate();
    const LookupResult result = m_store.FindDrawingOnDate(date);
    if (result.status == LookupResult::Status::Failed) {
        // Nothing was searched: Get Drawing stays enabled to try again.
        tell(result.error, MessageBoxes::Icon::Warning);
        return;
    }
    const QString dateText = shortDateText(date);
    if (result.found()) {
        Label2->setText(QStringLiteral("Here are the Winning Numbers for:  ") + dateText);
        for (int k = 0; k < 6; ++k)
            m_boxes[k]->setText(result.balls[k]);
        PowerPlayText->setText(powerPlayShownText(result.addOns, date));
        DoublePlayText->setText(doublePlayShownText(result.addOns, date));
    } else {
        tell(QStringLiteral("There are no drawing results for ") + dateText +
                 QStringLiteral("\r\nPlease choose another date"),
             MessageBoxes::Icon::Information);
        if (!alive)
            return; // closed while the box was open
    }
    SearchDB->setEnabled(false);
}

} // namespace pbz
