#include "update/ui/UpdateResultsDialog.h"

#include "services/Services.h"

#include <QCloseEvent>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

namespace pbz {

namespace {

constexpr int ProgressSteps = 1000;

// "300 of 378 bytes", "2 of 6 KB": whole kilobytes from a length of one on, rounded down
// for what has arrived and up for the length, so a part never reads as the whole.
QString partText(qint64 received, qint64 total)
{
    if (total < 1024)
        return QStringLiteral("%1 of %2 bytes").arg(QLocale().toString(received), QLocale().toString(total));
    return QStringLiteral("%1 of %2 KB")
        .arg(QLocale().toString(received / 1024), QLocale().toString((total + 1023) / 1024));
}

// "300 bytes", "5 KB" (rounded down): what has arrived of a length not known.
QString receivedText(qint64 received)
{
    return received < 1024 ? QStringLiteral("%1 bytes").arg(QLocale().toString(received))
                           : QStringLiteral("%1 KB").arg(QLocale().toString(received / 1024));
}

} // namespace

UpdateResultsDialog::UpdateResultsDialog(DrawingStore store, const QDate &today, UpdatePlan plan, QWidget *parent)
    : QDialog(parent)
    , m_update(new ResultsUpdate(std::move(store), today, std::move(plan), this))
{
    setObjectName(QStringLiteral("UpdateResultsDialog"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Update Results - %1").arg(programTitle()));

    m_status = new QLabel(QStringLiteral("Starting..."), this);
    m_status->setObjectName(QStringLiteral("UpdateStatus"));
    m_status->setWordWrap(true);
    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("UpdateProgress"));
    m_progress->setAccessibleName(QStringLiteral("Download progress"));
    m_progress->setRange(0, 0);
    m_progress->setMinimumWidth(fontMetrics().averageCharWidth() * 50);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, this);
    m_cancel = buttons->button(QDialogButtonBox::Cancel);
    m_cancel->setObjectName(QStringLiteral("UpdateCancel"));
    connect(m_cancel, &QPushButton::clicked, this, &UpdateResultsDialog::cancelUpdate);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_status);
    layout->addWidget(m_progress);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(m_update, &ResultsUpdate::stage, this, &UpdateResultsDialog::showStage);
    connect(m_update, &ResultsUpdate::progress, this, &UpdateResultsDialog::showProgress);
    connect(m_update, &ResultsUpdate::finished, this, &UpdateResultsDialog::updateEnded);
}

UpdateResultsDialog::~UpdateResultsDialog() = default;

void UpdateResultsDialog::start()
{
    open();
    m_cancel->setFocus();
    m_update->start();
}

bool UpdateResultsDialog::isRunning() const
{
    return m_update->isRunning();
}

void UpdateResultsDialog::cancelUpdate()
{
    if (!m_update->isRunning())
        return;
    m_cancel->setEnabled(false);
    m_status->setText(QStringLiteral("Cancelling..."));
    m_update->cancel();
}

void UpdateResultsDialog::reject()
{
    if (m_update->isRunning())
        cancelUpdate();
    else
        QDialog::reject();
}

void UpdateResultsDialog::closeEvent(QCloseEvent *event)
{
    if (m_update->isRunning()) {
        cancelUpdate();
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void UpdateResultsDialog::showStage(const QString &text)
{
    if (!m_cancel->isEnabled())
        return; // "Cancelling..." stays
    m_stage = text;
    m_status->setText(text);
    // Each stage starts with its length unknown.
    m_lengthKnown = false;
    showBusy();
}

void UpdateResultsDialog::showBusy()
{
    m_progress->setRange(0, 0);
    m_progress->resetFormat();
}

void UpdateResultsDialog::showProgress(qint64 received, qint64 total)
{
    if (!m_cancel->isEnabled())
        return;
    // A length is known once a report gives more than has arrived: at its end, a
    // download whose server announced no length reports what arrived as its length.
    if (total > 0 && received < total)
        m_lengthKnown = true;
    if (m_lengthKnown && total > 0) {
        m_progress->setRange(0, ProgressSteps);
        m_progress->setValue(static_cast<int>(std::min<qint64>(received, total) * ProgressSteps / total));
        m_progress->setFormat(partText(std::min(received, total), total));
        m_status->setText(m_stage);
    } else {
        showBusy();
        m_status->setText(received > 0 ? QStringLiteral("%1 (%2)").arg(m_stage, receivedText(received)) : m_stage);
    }
}

void UpdateResultsDialog::updateEnded()
{
    // Closed first, so that what the update tells is not shown over a finished dialog.
    const UpdateOutcome outcome = m_update->outcome();
    done(outcome.ok() ? Accepted : Rejected);
    emit updateFinished(outcome);
}

} // namespace pbz
