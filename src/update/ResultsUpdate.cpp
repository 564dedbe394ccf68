/*
 * Runs one update: it takes the plan's sources in turn, downloads each, imports the body as
 * background work and ends with a single outcome. Control passes from start() to tryNextSource(),
 * downloadFinished() and importFinished(), while sourceFailed() records a reason and leads back to
 * tryNextSource(). Throughout, m_next names the source being worked on. A fault of the source's
 * own moves on to the next one; a conflict, a database error, a cancel or the deadline ends the
 * update. All these paths close in finish().
 */
#include "update/ResultsUpdate.h"

#include "services/TextFormat.h"

#include <QHostAddress>
#include <QLocale>
#include <QNetworkProxyFactory>

namespace pbz {

namespace {

// The system's proxy settings for the published sources; never a proxy for this machine.
class SourceProxyFactory : public QNetworkProxyFactory {
public:
    QList<QNetworkProxy> queryProxy(const QNetworkProxyQuery &query) override
    {
        const QString host = query.peerHostName();
        // A host name other than localhost parses to a null address, which is no loopback, and so
        // takes the system's proxy; a numeric loopback address is reached directly.
        if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0 || QHostAddress(host).isLoopback())
            return {QNetworkProxy(QNetworkProxy::NoProxy)};
        return systemProxyForQuery(query);
    }
};

// A web page rather than a file of rows: what a server sends for a page that moved, a
// maintenance notice or a login.
bool looksLikeWebPage(const QByteArray &body)
{
    qsizetype i = body.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    while (i < body.size() && (body[i] == ' ' || body[i] == '\t' || body[i] == '\r' || body[i] == '\n'))
        ++i;
    // An empty or blank body is not called a web page; it goes on to the import.
    return i < body.size() && body[i] == '<';
}

QString drawingsText(int n)
{
    QLocale grouped = QLocale::c();
    grouped.setNumberOptions({});
    return n == 1 ? QStringLiteral("1 new drawing") : QStringLiteral("%1 new drawings").arg(grouped.toString(n));
}

// "2 minutes", "90 seconds": a time limit as the messages name it.
QString durationText(int ms)
{
    if (ms >= 60'000 && ms % 60'000 == 0)
        return ms == 60'000 ? QStringLiteral("1 minute") : QStringLiteral("%1 minutes").arg(ms / 60'000);
    // Reached for limits that are not whole minutes, and rounded up: 61,500 ms gives "62 seconds".
    const int seconds = (ms + 999) / 1000;
    return seconds == 1 ? QStringLiteral("1 second") : QStringLiteral("%1 seconds").arg(seconds);
}

// Why the import could not read a source's file, in one clause: its first problem.
QString unreadableReason(const ImportResult &result)
{
    if (result.problems.isEmpty())
        return QStringLiteral("the file cannot be read as results");
    const ImportProblem &first = result.problems.front();
    QString reason = first.line > 0 ? QStringLiteral("line %1: %2").arg(first.line).arg(first.reason) : first.reason;
    // With 5 problems listed and moreProblems at 20, one is quoted and the text ends "(and 24 more
    // problems)".
    const int more = static_cast<int>(result.problems.size()) - 1 + result.moreProblems;
    if (more > 0)
        reason +=
            more == 1 ? QStringLiteral(" (and 1 more problem)") : QStringLiteral(" (and %1 more problems)").arg(more);
    return QStringLiteral("the file cannot be read as results: %1").arg(reason);
}

} // namespace

QString SourceFailure::text() const
{
    return QStringLiteral("%1: %2").arg(sourceName(source), reason);
}

QString updateHeadline(const UpdateOutcome &outcome, const std::function<QString(const QDate &)> &dateText)
{
    switch (outcome.status) {
    case UpdateOutcome::Status::Cancelled:
        return QStringLiteral("The update was cancelled; nothing was changed.");
    case UpdateOutcome::Status::Failed:
    case UpdateOutcome::Status::Conflict:
        return outcome.error;
    case UpdateOutcome::Status::Updated:
        break;
    }
    const ImportResult &import = outcome.import;
    const QString source = sourceName(outcome.source);
    if (import.added == 0)
        return import.latestStored.isValid()
                   ? QStringLiteral("The history is up to date, last drawing %1 (source: %2).")
                         .arg(dateText(import.latestStored), source)
                   : QStringLiteral("The history is up to date (source: %1).").arg(source);
    // Several drawings on one date also take this form, which avoids a range from a date to
    // itself.
    if (import.added == 1 || import.firstAdded == import.lastAdded)
        return QStringLiteral("%1 on %2 (source: %3).")
            .arg(drawingsText(import.added), dateText(import.firstAdded), source);
    return QStringLiteral("%1 from %2 to %3 (source: %4).")
        .arg(drawingsText(import.added), dateText(import.firstAdded), dateText(import.lastAdded), source);
}

ResultsUpdate::ResultsUpdate(DrawingStore store, const QDate &today, UpdatePlan plan, QObject *parent)
    : QObject(parent)
    , m_store(std::move(store))
    , m_today(today)
    , m_plan(std::move(plan))
{
    m_network.setProxyFactory(new SourceProxyFactory);
    connect(&m_import, &BackgroundWork::finished, this, &ResultsUpdate::importFinished);
    m_deadline.setSingleShot(true);
    connect(&m_deadline, &QTimer::timeout, this, &ResultsUpdate::deadlinePassed);
}

ResultsUpdate::~ResultsUpdate()
{
    m_import.stop();
    // Deleted by hand: as a child object it would go in QObject's destructor, after the member
    // m_network that it still uses.
    delete m_download;
}

void ResultsUpdate::start()
{
    Q_ASSERT(!m_running);
    m_running = true;
    m_cancelled = false;
    m_outOfTime = false;
    m_next = 0;
    m_outcome = UpdateOutcome();
    QString error;
    // The checks from here on can emit finished() before start() returns, so a caller connects
    // first.
    if (!m_store.exists())
        return finish(UpdateOutcome::Status::Failed,
                      QStringLiteral("The drawing database %1 does not exist.").arg(quotedPath(m_store.path())));
    if (!m_store.checkReadable(&error))
        return finish(UpdateOutcome::Status::Failed, error);
    if (m_plan.sources.isEmpty())
        return finish(UpdateOutcome::Status::Failed, QStringLiteral("No source of results is set."));
    // One limit for all the sources together; m_plan.limits holds for each download.
    m_deadline.start(m_plan.timeoutMs);
    tryNextSource();
}

void ResultsUpdate::deadlinePassed()
{
    if (!m_running || m_cancelled)
        return;
    // Tells downloadFinished() that this cancel came from the clock. An import already running is
    // left to complete; the flag then matters if its file is rejected, since tryNextSource() stops
    // instead of going on.
    m_outOfTime = true;
    if (m_download && m_download->status() == ResultsDownload::Status::Running)
        m_download->cancel(); // finishes at once; downloadFinished then says the time ran out
}

void ResultsUpdate::finishOutOfTime(bool downloading)
{
    // The source in progress has no failure recorded yet, so it is added here to be named with the
    // earlier ones.
    if (downloading)
        m_outcome.failedSources.push_back(
            {m_plan.sources[m_next], QStringLiteral("the whole file had not arrived when the time was up")});
    QStringList reasons;
    for (const SourceFailure &f : m_outcome.failedSources)
        reasons << f.text();
    finish(UpdateOutcome::Status::Failed, QStringLiteral("Nothing was imported: the update did not finish within %1 "
                                                         "(%2).")
                                              .arg(durationText(m_plan.timeoutMs), reasons.join(QStringLiteral("; "))));
}

void ResultsUpdate::cancel()
{
    if (!m_running || m_cancelled)
        return;
    // finished() is not emitted here but follows from downloadFinished() or importFinished(), so
    // m_running stays true until then.
    m_cancelled = true;
    m_import.cancel();
    if (m_download && m_download->status() == ResultsDownload::Status::Running)
        m_download->cancel(); // finishes at once
}

void ResultsUpdate::tryNextSource()
{
    // Cancel is tested before the time limit, so when both have happened the user's cancel is what
    // gets reported.
    if (m_cancelled)
        return finish(UpdateOutcome::Status::Cancelled);
    if (m_outOfTime)
        return finishOutOfTime(false);
    // The list of failures has at least one entry by now, start() having refused a plan without
    // sources.
    if (m_next >= m_plan.sources.size()) {
        const QVector<SourceFailure> &failed = m_outcome.failedSources;
        if (failed.size() == 1)
            return finish(UpdateOutcome::Status::Failed,
                          QStringLiteral("Nothing was imported from %1: %2.")
                              .arg(sourceName(failed.front().source), failed.front().reason));
        QStringList reasons;
        for (const SourceFailure &f : failed)
            reasons << f.text();
        return finish(UpdateOutcome::Status::Failed,
                      QStringLiteral("Nothing was imported; no source gave the results: %1.")
                          .arg(reasons.join(QStringLiteral("; "))));
    }
    const QUrl url = m_plan.sources[m_next];
    delete m_download;
    m_download = new ResultsDownload(m_network, m_plan.limits, this);
    connect(m_download, &ResultsDownload::progress, this, &ResultsUpdate::progress);
    // Queued, so that the slot runs outside the download's own signal; it may lead back to
    // tryNextSource(), which deletes m_download.
    connect(m_download, &ResultsDownload::finished, this, &ResultsUpdate::downloadFinished, Qt::QueuedConnection);
    emit stage(QStringLiteral("Downloading the results from %1...").arg(sourceName(url)));
    emit progress(0, -1);
    m_download->start(url);
}

void ResultsUpdate::sourceFailed(const QString &reason)
{
    // `reason` may refer to text inside m_download, which tryNextSource() deletes, so it is copied
    // into the outcome first. m_next must still name the failed source here.
    m_outcome.failedSources.push_back({m_plan.sources[m_next], oneLineText(reason, MaxFailureChars)});
    ++m_next;
    tryNextSource();
}

void ResultsUpdate::downloadFinished()
{
    if (!m_download)
        return;
    switch (m_download->status()) {
    case ResultsDownload::Status::Cancelled:
        if (m_outOfTime && !m_cancelled)
            return finishOutOfTime(true);
        return finish(UpdateOutcome::Status::Cancelled);
    case ResultsDownload::Status::Failed:
        return sourceFailed(m_download->error());
    case ResultsDownload::Status::Finished:
        break;
    case ResultsDownload::Status::Idle:
    case ResultsDownload::Status::Running:
        return;
    }
    // A cancel can arrive after the download finished but before this queued slot ran.
    if (m_cancelled)
        return finish(UpdateOutcome::Status::Cancelled);
    const QByteArray body = m_download->body();
    if (looksLikeWebPage(body))
        return sourceFailed(QStringLiteral("the server sent a web page, not a results file"));
    // A body that only ended with the connection may have lost the rest of its last row.
    if (!m_download->framed() && !body.isEmpty() && !body.endsWith('\n') && !body.endsWith('\r'))
        return sourceFailed(QStringLiteral("the file ends in the middle of a row (the connection closed before the "
                                           "whole file arrived)"));

    const QUrl source = m_plan.sources[m_next];
    emit stage(QStringLiteral("Checking and adding the drawings from %1...").arg(sourceName(source)));
    // Filled by the worker and read by importFinished() once the work ends; both sides hold a
    // reference, so neither is left with a dangling one.
    auto imported = std::make_shared<ImportResult>();
    m_imported = imported;
    // Captured by value, so the worker touches no member of this object and does not depend on
    // m_download staying alive.
    m_import.start([imported, store = m_store, today = m_today, name = source.toDisplayString(),
                    body](const WorkControl &control) {
        // Read and checked, the file is written only if the update's thread has not
        // cancelled it by then.
        *imported = importDrawingsData(store, name, body, today, [&control](qint64 done, qint64 total) {
            return done >= total ? control.proceed() : !control.cancelled();
        });
    });
}

void ResultsUpdate::importFinished()
{
    const ImportResult result = *m_imported;
    m_imported.reset();

    const QUrl source = m_plan.sources[m_next];
    // Goes by the result, not by m_cancelled: a cancel too late to stop the write still ends as
    // Updated.
    if (result.cancelled)
        return finish(UpdateOutcome::Status::Cancelled);
    // A conflict ends the update without trying the next source. With three of them the first is
    // quoted and "(and 2 more dates)" added.
    if (!result.conflicts.isEmpty()) {
        m_outcome.source = source;
        m_outcome.import = result;
        const int more = static_cast<int>(result.conflicts.size()) - 1;
        QString error = QStringLiteral("The published results disagree with the stored history; nothing was "
                                       "imported: at %1, %2")
                            .arg(sourceName(source), result.conflicts.front().reason);
        if (more > 0)
            error +=
                more == 1 ? QStringLiteral(" (and 1 more date)") : QStringLiteral(" (and %1 more dates)").arg(more);
        return finish(UpdateOutcome::Status::Conflict, error + u'.');
    }
    if (!result.problems.isEmpty() || result.moreProblems > 0)
        return sourceFailed(unreadableReason(result));
    if (!result.ok) // the database itself: no other source would fare better
        return finish(UpdateOutcome::Status::Failed, result.error);
    // Distinct from `added` being 0: a file whose drawings brought nothing new has rows and
    // succeeds.
    if (result.rowsRead == 0)
        return sourceFailed(QStringLiteral("the file holds no drawings"));
    m_outcome.source = source;
    m_outcome.import = result;
    finish(UpdateOutcome::Status::Updated);
}

void ResultsUpdate::finish(UpdateOutcome::Status status, const QString &error)
{
    m_deadline.stop();
    m_outcome.status = status;
    m_outcome.error = oneLineText(error, MaxUpdateMessageChars);
    // Cleared before the signal, so a slot of finished() may start the next update.
    m_running = false;
    emit finished();
}

} // namespace pbz
