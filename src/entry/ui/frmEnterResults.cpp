#include "entry/ui/frmEnterResults.h"

#include "platform/DatabaseGuard.h"
#include "services/TextFormat.h"
#include "store/DrawingRules.h"
#include "widgets/BallShape.h"
#include "widgets/ClickableImage.h"
#include "widgets/ControlFactory.h"
#include "widgets/WindowKeys.h"

#include <QCalendarWidget>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>

namespace pbz {

namespace {
// The client area the controls are laid out in, in twips: the design's, and a row below
// it for the optional add-on boxes.
constexpr int ClientWidth = 8550;
constexpr int ClientHeight = 4230;
constexpr int AddOnRowTop = 3690;
} // namespace

frmEnterResults::frmEnterResults(const Services &services, const DrawingStore &store, AnalysisState &state,
                                 QWidget *parent)
    : DrawingDateDialog(services, store, "frmEnterResults", QStringLiteral("Enter Drawing Results - PowerBall"),
                        QSize(ClientWidth, ClientHeight), parent)
    , m_state(state)
{
    const Twips &tw = m_tw;

    const QFont heading = designFont("Tahoma", 9.75, true);
    Label1 = makeLabel(this, "Label1", QStringLiteral("Click on date of drawing below"), tw.rect(300, 360, 2535, 255),
                       heading, Qt::AlignCenter);
    MonthView1 = makeMonthView(this, tw.rect(180, 960, 2700, 2370));
    Label2 = makeLabel(this, "Label2", QStringLiteral("Enter Winning PowerBall Numbers below"),
                       tw.rect(3960, 360, 3975, 255), heading, Qt::AlignCenter);

    placeBallBoxes(this, tw, 3480, 840, false);
    for (QLineEdit *box : m_boxes)
        box->installEventFilter(this);

    const char *const ballLabelNames[5] = {"Label3", "Label4", "Label5", "Label10", "Label11"};
    std::array<QLabel *, 5> ballLabels{};
    for (int k = 0; k < 5; ++k)
        ballLabels[k] = makeLabel(this, ballLabelNames[k], QStringLiteral("Ball %1").arg(k + 1),
                                  tw.rect(3480 + 840 * k, 1560, 615, 255), heading, Qt::AlignRight | Qt::AlignVCenter);
    Label3 = ballLabels[0];
    Label4 = ballLabels[1];
    Label5 = ballLabels[2];
    Label10 = ballLabels[3];
    Label11 = ballLabels[4];
    Label8 = makeLabel(this, "Label8", QStringLiteral("PB"), tw.rect(7800, 1560, 495, 255), heading, Qt::AlignCenter);

    Image1 = makeBanner(this, tw.rect(3300, 2220, 1800, 390));
    Label7 = makeLabel(this, "Label7", QStringLiteral("Drawing Date: "), tw.rect(5340, 2280, 1095, 255),
                       designFont("MS Sans Serif", 8.25), Qt::AlignRight | Qt::AlignVCenter);
    Label6 = makeDateLabel(this, tw.rect(6540, 2280, 1455, 255), Label7);
    UpdateDB = makeCommandButton(this, "UpdateDB", QStringLiteral("Enter Results"), tw.rect(4200, 3120, 1215, 375));
    quitform = makeCommandButton(this, "quitform", QStringLiteral("Cancel"), tw.rect(6240, 3120, 1095, 375));

    // The optional add-ons, in a row of their own under the design's controls.
    const QFont small = designFont("MS Sans Serif", 8.25);
    PowerPlayLabel = makeLabel(this, "PowerPlayLabel", QStringLiteral("Power Play:"),
                               tw.rect(180, AddOnRowTop + 60, 1020, 255), small, Qt::AlignRight | Qt::AlignVCenter);
    DoublePlayLabel = makeLabel(this, "DoublePlayLabel", QStringLiteral("Double Play:"),
                                tw.rect(2220, AddOnRowTop + 60, 1260, 255), small, Qt::AlignRight | Qt::AlignVCenter);
    const auto addOnBox = [&](const char *name, const QString &accessible, const QRect &geometry) {
        auto *box = new QLineEdit(this);
        box->setObjectName(QString::fromLatin1(name));
        box->setGeometry(geometry);
        box->setMaxLength(2);
        box->setAlignment(Qt::AlignCenter);
        box->setAccessibleName(accessible);
        box->setEnabled(false);
        return box;
    };
    PowerPlayBox =
        addOnBox("PowerPlayBox", QStringLiteral("Power Play multiplier"), tw.rect(1260, AddOnRowTop, 495, 375));
    PowerPlayLabel->setBuddy(PowerPlayBox);
    PowerPlayBox->setToolTip(QStringLiteral("The multiplier drawn: 2, 3, 4, 5 or 10 (1 in 2001 and 2002)"));
    for (int k = 0; k < 6; ++k) {
        const QByteArray name = "DoublePlayText" + QByteArray::number(k + 1);
        DoublePlayBoxes[k] =
            addOnBox(name.constData(),
                     k < 5 ? QStringLiteral("Double Play ball %1").arg(k + 1) : QStringLiteral("Double Play Powerball"),
                     tw.rect(3600 + 840 * k, AddOnRowTop, 495, 375));
        DoublePlayBoxes[k]->setToolTip(QStringLiteral("The Double Play drawing, from 8/23/2021 on"));
    }
    DoublePlayLabel->setBuddy(DoublePlayBoxes[0]);

    // The tab order follows the work: date, the six numbers, the optional add-ons, Enter
    // Results, Cancel.
    setTabOrder(MonthView1, Text1);
    for (int k = 0; k < 5; ++k)
        setTabOrder(m_boxes[k], m_boxes[k + 1]);
    setTabOrder(Text6, PowerPlayBox);
    setTabOrder(PowerPlayBox, DoublePlayBoxes[0]);
    for (int k = 0; k < 5; ++k)
        setTabOrder(DoublePlayBoxes[k], DoublePlayBoxes[k + 1]);
    setTabOrder(DoublePlayBoxes[5], UpdateDB);
    setTabOrder(UpdateDB, quitform);

    connect(MonthView1, &QCalendarWidget::clicked, this, &frmEnterResults::MonthView1_DateClick);
    connect(UpdateDB, &QPushButton::clicked, this, &frmEnterResults::UpdateDB_Click);
    connect(quitform, &QPushButton::clicked, this, &QWidget::close);
    closeOnEscape(this, quitform);
}

EntryTexts frmEnterResults::boxTexts() const
{
    EntryTexts texts;
    for (int k = 0; k < 6; ++k)
        texts[k] = m_boxes[k]->text();
    return texts;
}

AddOnTexts frmEnterResults::addOnTexts() const
{
    AddOnTexts texts;
    texts[0] = PowerPlayBox->text();
    for (int k = 0; k < 6; ++k)
        texts[k + 1] = DoublePlayBoxes[k]->text();
    return texts;
}

void frmEnterResults::dateAccepted()
{
    Text1->setFocus();
    Text1->clear();
    UpdateDB->setEnabled(true);
    // The add-on boxes start empty for each accepted date (a multiplier belongs to one
    // drawing), open for the add-ons that date had.
    PowerPlayBox->clear();
    PowerPlayBox->setEnabled(multiplierDrawn(m_acceptedDate));
    const bool doublePlay = doublePlaySold(m_acceptedDate);
    for (QLineEdit *box : DoublePlayBoxes) {
        box->clear();
        box->setEnabled(doublePlay);
    }
}

void frmEnterResults::UpdateDB_Click()
{
    if (!m_acceptedDate.isValid())
        return; // Enter Results is disabled until a date is accepted
    // The dialog may be closed while one of its boxes is open: then nothing of it is
    // touched again.
    const QPointer<frmEnterResults> alive(this);
    const EntryTexts texts = boxTexts();
    const EntryCheck check = checkEntryBoxes(texts, m_acceptedDate);
    if (!check.passed()) {
        tell(check.message);
        if (alive && check.problem == EntryCheck::Problem::Range)
            focusBox(check.box);
        return;
    }
    const AddOnCheck addOns = checkAddOnBoxes(addOnTexts(), m_acceptedDate);
    if (!addOns.passed()) {
        tell(addOns.message);
        if (!alive)
            return;
        QLineEdit *box = addOns.box == 0 ? PowerPlayBox : DoublePlayBoxes[addOns.box - 1];
        box->setFocus(Qt::OtherFocusReason);
        box->selectAll();
        return;
    }
    if (!ensureDatabase(m_store, *m_services.messages, this) || !alive)
        return;
    Drawing drawing = entryDrawing(m_acceptedDate, texts);
    drawing.addOns = addOns.addOns;
    QString error;
    if (!m_store.AppendDrawing(drawing, &error)) {
        tell(error + QStringLiteral("\n\nThe drawing was not added."), MessageBoxes::Icon::Warning);
        return;
    }
    m_state.HistoryStale = true;

    QString confirmation = entryConfirmationText(texts, m_acceptedDate);
    if (const QString extra = addOnConfirmationText(addOns.addOns); !extra.isEmpty())
        confirmation.insert(confirmation.indexOf(QStringLiteral("\r\r")), extra);
    if (!ask(confirmation)) {
        if (alive)
            close();
        return;
    }
    if (!alive)
        return;
    Text1->clear();
    for (int k = 1; k < 6; ++k)
        m_boxes[k]->setText(QStringLiteral("?"));
    PowerPlayBox->clear();
    for (QLineEdit *box : DoublePlayBoxes)
        box->clear();
    Text1->setFocus();
}

int frmEnterResults::boxIndex(QObject *watched) const
{
    for (int k = 0; k < 6; ++k)
        if (watched == m_boxes[k])
            return k;
    return -1;
}

void frmEnterResults::focusBox(int box)
{
    m_boxes[box]->setFocus(Qt::OtherFocusReason);
    // The focus-in event empties the box only while the window is active; empty it here
    // as well so the box is empty whatever the window's state.
    if (box > 0)
        m_boxes[box]->clear();
}

bool frmEnterResults::eventFilter(QObject *watched, QEvent *event)
{
    const int box = boxIndex(watched);
    if (box < 0)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonRelease: {
        // A click empties the box.
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::LeftButton && m_boxes[box]->rect().contains(mouse->position().toPoint()))
            m_boxes[box]->clear();
        break;
    }
    case QEvent::FocusIn: {
        // Text2 to Text6 empty themselves when the user or the dialog moves the focus
        // to them; coming back to the window leaves them as they were.
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        if (box > 0 && reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            m_boxes[box]->clear();
        break;
    }
    case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key != Qt::Key_Return && key != Qt::Key_Enter)
            break;
        if (box < 5) {
            focusBox(box + 1);
            return true;
        }
        if (UpdateDB->isEnabled()) {
            UpdateDB->setFocus(Qt::OtherFocusReason);
            return true;
        }
        break;
    }
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace pbz
