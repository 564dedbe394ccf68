#pragma once

#include "store/DrawingStore.h"
#include "update/ResultsUpdate.h"

#include <QDate>
#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;

namespace pbz {

// The progress of a results update: what is being done, a progress bar of the download
// and Cancel. The update runs on the window's event loop and its import on a thread of
// its own, so the windows stay responsive. Cancel, Esc and the close box cancel; the
// dialog closes itself when the update has ended, after updateFinished(). Deleted when
// closed.
class UpdateResultsDialog : public QDialog {
    Q_OBJECT
public:
    UpdateResultsDialog(DrawingStore store, const QDate &today, UpdatePlan plan, QWidget *parent = nullptr);
    ~UpdateResultsDialog() override;

    // Shows the dialog (modal for its parent window, without a nested event loop) and
    // starts the update.
    void start();
    bool isRunning() const;

    // Cancels the update; the dialog closes when it has stopped.
    void cancelUpdate();

signals:
    void updateFinished(const UpdateOutcome &outcome);

protected:
    void reject() override;
    void closeEvent(QCloseEvent *event) override;

private:
    void showStage(const QString &text);
    // A bar of the part received while the download's length is known, a busy bar
    // while it is not (or the stage reports no progress).
    void showProgress(qint64 received, qint64 total);
    void showBusy();
    void updateEnded();

    ResultsUpdate *m_update = nullptr;
    QLabel *m_status = nullptr;
    QProgressBar *m_progress = nullptr;
    QPushButton *m_cancel = nullptr;
    QString m_stage;
    bool m_lengthKnown = false;
};

} // namespace pbz
