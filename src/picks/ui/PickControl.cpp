#include "picks/ui/PickControl.h"

#include "picks/QuickPickDraw.h"
#include "picks/SuperPickChooser.h"
#include "shell/PBForm.h"
#include "stats/DateText.h"
#include "widgets/BallShape.h"
#include "widgets/ProgressLabel.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>

namespace pbz {

namespace {
// At most this long to let pending events through before a sound.
constexpr int RevealPaintMs = 100;
} // namespace

PickControl::PickControl(PBForm &form)
    : QObject(&form)
    , m_form(form)
{
    setObjectName(QStringLiteral("PickControl"));
    connect(form.QuickPick, &QPushButton::clicked, this, &PickControl::QuickPick_Click);
    connect(form.SuperPick, &QPushButton::clicked, this, &PickControl::SuperPick_Click);
}

void PickControl::QuickPick_Click()
{
    const SavedSimCommands saved =
        BeginPick(QStringLiteral("Here are your Quick Picks!"), QStringLiteral("Quick Pick Numbers History"),
                  QStringLiteral("       Quick Pick"));
    if (m_form.isUnloading())
        return;
    const QuickPickDraw pick = drawQuickPick(m_form.random());
    for (int i = 0; i < 5; ++i) {
        RevealBall(i, QString::number(pick.whites[i]));
        if (m_form.isUnloading())
            return;
    }
    RevealBall(5, QString::number(pick.powerBall));
    if (m_form.isUnloading())
        return;
    const AnalysisState &state = m_form.state();
    for (qint16 white : pick.whites)
        AddPickRow(m_form.ListView1, white, state.WhiteTallies);
    AddPickRow(m_form.ListView2, pick.powerBall, state.PowerTallies);
    EndPick(saved);
}

void PickControl::SuperPick_Click()
{
    const SavedSimCommands saved =
        BeginPick(QStringLiteral("Here are your SuperPicks!"), QStringLiteral("SuperPick Numbers History"),
                  QStringLiteral("       Super Pick"));
    if (m_form.isUnloading())
        return;
    const AnalysisState &state = m_form.state();
    RandomSource &random = m_form.random();
    SuperPickChooser chooser(state, random);
    for (int b = 0; b < 5; ++b) {
        RevealBall(b, QString::number(chooser.nextWhite(random)));
        if (m_form.isUnloading())
            return;
    }
    for (qint16 white : chooser.whites())
        AddPickRow(m_form.ListView1, white, state.WhiteTallies);
    const qint16 powerBall = chooser.powerBall(random);
    RevealBall(5, QString::number(powerBall));
    if (m_form.isUnloading())
        return;
    AddPickRow(m_form.ListView2, powerBall, state.PowerTallies);
    EndPick(saved);
}

SavedSimCommands PickControl::BeginPick(const QString &title, const QString &listTitle, const QString &modeText)
{
    PBForm &f = m_form;
    const SavedSimCommands saved{f.Command1->isEnabled(), f.Quit->isEnabled(), f.Continue->isEnabled()};
    for (QPushButton *b : {f.QuickPick, f.SuperPick, f.Command1, f.Overdue, f.History, f.Continue, f.Quit})
        b->setEnabled(false);
    HideBallRow();
    f.ListView1->clear();
    f.ListView2->clear();
    f.Label7->setText(title);
    f.Label8->setText(listTitle);
    if (f.state().SimActive) {
        // The simulation loop is suspended underneath this pick until it returns.
        f.Games->setText(f.Games->text() + QStringLiteral(" (Paused)"));
        QCoreApplication::processEvents();
    } else {
        f.Games->setText(modeText);
    }
    return saved;
}

void PickControl::EndPick(const SavedSimCommands &saved)
{
    PBForm &f = m_form;
    for (QPushButton *b : {f.History, f.QuickPick, f.SuperPick, f.Overdue})
        b->setEnabled(true);
    if (saved.Command1)
        f.Command1->setEnabled(true);
    if (saved.Quit)
        f.Quit->setEnabled(true);
    if (saved.Continue)
        f.Continue->setEnabled(true);
}

void PickControl::HideBallRow()
{
    for (int k = 0; k < 6; ++k) {
        m_form.Label1[k]->hide();
        m_form.Shape1[k]->hide();
    }
    m_form.Label2->hide();
}

void PickControl::RevealBall(int position, const QString &numberText)
{
    m_form.Label1[position]->setText(numberText);
    m_form.Label1[position]->show();
    m_form.Shape1[position]->show();
    if (position == 5)
        m_form.Label2->show();
    // Paint the ball, and whatever else changed, before the sound starts. A cleared list
    // repaints through a chain of events, so process until none is pending (returns at
    // once when nothing is).
    QCoreApplication::processEvents(QEventLoop::AllEvents, RevealPaintMs);
    if (m_form.isUnloading())
        return;
    PlaySoundFile(QString::fromLatin1(SoundFile));
    if (position < 5)
        pause();
}

void PickControl::PlaySoundFile(const QString &fileName)
{
    if (SoundPlayer *player = m_form.services().sound)
        player->playSync(fileName);
}

void PickControl::AddPickRow(QTreeWidget *list, int number, std::span<const NumberTally> tallies)
{
    const NumberTally &tally = tallies[number];
    auto *item = new QTreeWidgetItem(
        QStringList{QString::number(number), QString::number(tally.Count), shortDateText(tally.LastDrawn)});
    item->setTextAlignment(1, Qt::AlignHCenter | Qt::AlignVCenter);
    list->addTopLevelItem(item);
}

void PickControl::pause()
{
    // A monotonic clock: a pause across midnight still ends half a second after it began.
    const Clock &clock = *m_form.services().clock;
    qint64 now = clock.monotonicMs();
    const qint64 deadline = now + PauseMs;
    while (now < deadline && !m_form.isUnloading()) {
        QCoreApplication::processEvents();
        const qint64 before = now;
        now = clock.monotonicMs();
        // Nothing to do until the clock moves on: give the processor back for a moment.
        if (now == before)
            QThread::msleep(1);
    }
}

} // namespace pbz
