#include "update/ui/UpdateResultsDialog.h"

#include "services/Services.h"
#include "widgets/WindowKeys.h"

#include <QCloseEvent>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <climits>

namespace pbz {

namespace {

QString kilobytes(qint64 bytes)
{
    return QStringLiteral("%1 KB").arg(QLocale().toString((bytes + 1023) / 1024));
}

} // namespace

UpdateResultsDialog::UpdateResultsDialog(DrawingStore store, const QDate &today, UpdatePlan plan, QWidget *parent)
    : QDialog(parent)
    , m_update(new ResultsUpdate(std::move(store), today, std::move(plan), this))
{
    setObjectName(QStringLiteral("UpdateResultsDialog"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(programWindowTitle(QStringLiteral("Update Results")));
    keepPlacement(this);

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
}

void UpdateResultsDialog::showProgress(qint64 received, qint64 total)
{
    if (!m_cancel->isEnabled())
        return;
    if (total > 0) {
        m_progress->setRange(0, static_cast<int>(std::min<qint64>((total + 1023) / 1024, INT_MAX)));
        m_progress->setValue(static_cast<int>(std::min<qint64>(received / 1024, m_progress->maximum())));
        m_progress->setFormat(QStringLiteral("%1 of %2").arg(kilobytes(received), kilobytes(total)));
        m_status->setText(m_stage);
    } else {
        m_progress->setRange(0, 0);
        m_status->setText(received > 0 ? QStringLiteral("%1 (%2)").arg(m_stage, kilobytes(received)) : m_stage);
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
