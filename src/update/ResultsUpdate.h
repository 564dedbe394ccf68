#pragma once

#include "services/BackgroundWork.h"
#include "store/DrawingImport.h"
#include "store/DrawingStore.h"
#include "update/ResultsDownload.h"

#include <QDate>
#include <QList>
#include <QNetworkAccessManager>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QUrl>
#include <QVector>
#include <functional>
#include <memory>

namespace pbz {

// What an update tries: the sources in order, the limits of each download (30 s of
// silence ends a source's download), and the time the whole update may take, every
// source together.
struct UpdatePlan {
    QList<QUrl> sources;
    DownloadLimits limits;
    int timeoutMs = 120'000;
};

// The longest line an update's failure gives.
inline constexpr int MaxUpdateMessageChars = 500;

// A source that gave no readable results, and why (one clause).
struct SourceFailure {
    QUrl source;
    QString reason;

    // "data.ny.gov: the server answered HTTP 503 Service Unavailable"
    QString text() const;
};

struct UpdateOutcome {
    enum class Status {
        Updated,   // a source's file was imported (also when it held nothing new)
        Cancelled, // nothing was changed
        Failed,    // nothing was changed; error says why
        Conflict,  // a published drawing disagrees with a stored one; nothing was changed
    };
    Status status = Status::Failed;
    QUrl source;         // the source whose file was imported, or that disagreed
    ImportResult import; // the import of that source's file
    // The sources tried before it (or every source, when all failed), and why each failed.
    QVector<SourceFailure> failedSources;
    // Failed and Conflict: one line for the user.
    QString error;

    bool ok() const { return status == Status::Updated; }
    int newDrawings() const { return import.added; }
};

// The first line the user is told after an update: "5 new drawings from DATE to DATE",
// "The history is up to date, last drawing DATE", each naming the source; or the error.
// Dates are written by dateText.
QString updateHeadline(const UpdateOutcome &outcome, const std::function<QString(const QDate &)> &dateText);

// Brings the drawing database up to date from the published results: downloads from the
// plan's sources in order, and imports the first file the import reads, with the same
// checks as the import of a file (all or nothing, the backup first, duplicates skipped,
// every row checked by its date's rules). A drawing that disagrees with the stored one
// of its date is a conflict: nothing is imported and the next source is not tried. A
// source that fails (no answer, an HTTP error, a web page, a file cut short or that the
// import cannot read) is noted and the next one is tried; a failure of the database
// itself ends the update, and so does the plan's time limit (an import under way is let
// finish: it is local and short). Every failure is one line without control characters. Downloads run on the calling
// thread's event loop and the import on a thread of its own, so nothing blocks the thread the update lives in. Ends
// with finished() exactly once per start().
class ResultsUpdate : public QObject {
    Q_OBJECT
public:
    // `today` checks the drawing dates as the import does. The database must exist.
    ResultsUpdate(DrawingStore store, const QDate &today, UpdatePlan plan, QObject *parent = nullptr);
    // Cancels what is running and waits for the import's thread (see BackgroundWork).
    ~ResultsUpdate() override;

    void start();
    // Stops the update; it finishes as Cancelled unless the import had already added its
    // drawings (then it finishes as Updated, and says so).
    void cancel();

    bool isRunning() const { return m_running; }
    const UpdateOutcome &outcome() const { return m_outcome; }

signals:
    // What is being done, for a status line ("Downloading the results from data.ny.gov...").
    void stage(const QString &text);
    // Bytes of the current download received, of total (-1 when not known).
    void progress(qint64 received, qint64 total);
    void finished();

private:
    void tryNextSource();
    void downloadFinished();
    void importFinished();
    void sourceFailed(const QString &reason);
    void deadlinePassed();
    void finishOutOfTime(bool downloading);
    void finish(UpdateOutcome::Status status, const QString &error = {});

    DrawingStore m_store;
    QDate m_today;
    UpdatePlan m_plan;
    QNetworkAccessManager m_network;
    QPointer<ResultsDownload> m_download;
    QTimer m_deadline;                        // the whole update's time limit
    BackgroundWork m_import;                  // the import of a downloaded file
    std::shared_ptr<ImportResult> m_imported; // what it returned
    int m_next = 0;                           // the next source to try
    bool m_running = false;
    bool m_cancelled = false;
    bool m_outOfTime = false;
    UpdateOutcome m_outcome;
};

} // namespace pbz
