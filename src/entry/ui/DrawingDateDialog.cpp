#include "entry/ui/DrawingDateDialog.h"

#include "services/TextFormat.h"
#include "store/DrawingRules.h"
#include "widgets/WindowPlacement.h"

#include <QCalendarWidget>
#include <QLabel>
#include <QPushButton>

#include <QPointer>

namespace pbz {

DrawingDateDialog::DrawingDateDialog(const Services &services, const DrawingStore &store, const char *name,
                                     const QString &title, QSize clientTwips, QWidget *parent)
    : QWidget(parent, toolWindowFlags())
    , m_services(services)
    , m_store(store)
{
    setObjectName(QString::fromLatin1(name));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(title);
    setWindowIcon(QIcon(QStringLiteral(":/images/icon.png")));
    m_tw = Twips{static_cast<double>(logicalDpiX())};
    setFixedSize(m_tw(clientTwips.width()), m_tw(clientTwips.height()));
}

void DrawingDateDialog::Form_Load()
{
    dateCommand()->setEnabled(false);
    centreOnScreen(this);
    show();
    activateWindow();
    quitform->setFocus();
    MonthView1->setSelectedDate(m_services.clock->today());
}

void DrawingDateDialog::MonthView1_DateClick(const QDate &date)
{
    const DateVerdict verdict = checkDrawingDate(date, m_services.clock->today());
    if (verdict != DateVerdict::Accepted) {
        // The dialog may be closed while its box is open (a key that arrives as the box
        // goes): then nothing of it is touched again.
        const QPointer<DrawingDateDialog> alive(this);
        tell(dateRefusalMessage(verdict, date));
        if (alive)
            quitform->setFocus();
        return;
    }
    m_acceptedDate = date;
    Label6->setText(shortDateText(date));
    dateAccepted();
}

void DrawingDateDialog::tell(const QString &text, MessageBoxes::Icon icon)
{
    tellOver(this, *m_services.messages, text, icon);
}

bool DrawingDateDialog::ask(const QString &text)
{
    return askOver(this, *m_services.messages, text);
}

} // namespace pbz
