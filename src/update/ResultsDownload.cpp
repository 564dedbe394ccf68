/*
 * Fetches one address into a memory buffer and reduces the ways this can go wrong to one line of
 * text. start() sends the request and arms two timers; the reply's signals then check the headers,
 * collect the body and restart the inactivity timer. A timeout or a broken limit goes through
 * fail(), which records a reason and aborts, while cancel() sets a flag and aborts. Both meet a
 * normal end in replyFinished(), which settles the status and emits finished(). As abort() can
 * finish the reply within the call, finished() may be emitted before cancel() returns.
 */
#include "update/ResultsDownload.h"

#include "services/TextFormat.h"
#include "services/Version.h"

#include <QHostAddress>
#include <QLocale>
#include <QNetworkAccessManager>
#include <QNetworkRequest>

namespace pbz {

namespace {

QString secondsText(int ms)
{
    // Rounded up, so a limit below a second does not read as 0: 1 ms gives "1 second" and 1,500 ms
    // "2 seconds".
    const int seconds = (ms + 999) / 1000;
    return seconds == 1 ? QStringLiteral("1 second") : QStringLiteral("%1 seconds").arg(seconds);
}

QString sizeText(qint64 bytes)
{
    // Whole megabytes alone are shortened: 8,388,608 gives "8 MB", while one byte more is written
    // out as "8,388,609 bytes".
    if (bytes >= 1024 * 1024 && bytes % (1024 * 1024) == 0)
        return QStringLiteral("%1 MB").arg(bytes / (1024 * 1024));
    QLocale grouped = QLocale::c();
    // The C locale leaves out group separators by default; clearing its options brings the commas
    // back.
    grouped.setNumberOptions({});
    return QStringLiteral("%1 bytes").arg(grouped.toString(bytes));
}

} // namespace

QString sourceName(const QUrl &url)
{
    const QString host = url.host();
    return url.port() >= 0 ? QStringLiteral("%1:%2").arg(host).arg(url.port()) : host;
}

// Goes from the most specific cause to the least: redirect faults, then the HTTP status, then Qt's
// error code. A 404, for which Qt also sets an error, is thus reported as the server's answer and
// not as a network failure.
QString downloadErrorText(QNetworkReply::NetworkError error, const QString &errorString, int httpStatus,
                          const QString &httpReason, const DownloadLimits &limits, const QString &location)
{
    using E = QNetworkReply::NetworkError;
    // The last answer of a redirect loop is a redirect too: the loop is what went wrong.
    if (error == E::TooManyRedirectsError)
        return QStringLiteral("the server redirected more than %1 times (a redirect loop)").arg(limits.maxRedirects);
    if (error == E::InsecureRedirectError)
        return QStringLiteral("the server redirected from a secure (https) address to an insecure one");
    // Qt follows no redirect to another kind of address (file:, ftp:, data:).
    if (error == E::ProtocolUnknownError && httpStatus >= 300 && httpStatus < 400 && !location.isEmpty()) {
        const QString scheme = QUrl(location).scheme();
        return QStringLiteral("the server redirected to %1, which was refused (only http and https addresses are "
                              "followed)")
            .arg(scheme.isEmpty() ? QStringLiteral("an address that is not http or https")
                                  : QStringLiteral("a \"%1:\" address").arg(oneLineText(scheme, 20)));
    }
    // Any answer but a success (2xx) is the server's refusal, however Qt took it; an
    // interim (1xx) status never brings the file.
    if (httpStatus != 0 && (httpStatus < 200 || httpStatus >= 300)) {
        const QString reason = oneLineText(httpReason, MaxServerPhraseChars);
        return reason.isEmpty() ? QStringLiteral("the server answered HTTP %1").arg(httpStatus)
                                : QStringLiteral("the server answered HTTP %1 %2").arg(httpStatus).arg(reason);
    }
    // Reached with no HTTP status or with a 2xx one, such as when the connection broke after a 200
    // answer.
    switch (error) {
    case E::HostNotFoundError:
        return QStringLiteral("the server could not be found (no network connection, or its name does not resolve)");
    case E::ConnectionRefusedError:
        return QStringLiteral("the server refused the connection");
    case E::RemoteHostClosedError:
        return QStringLiteral("the server closed the connection before the whole file arrived");
    case E::TimeoutError:
        return QStringLiteral("the server did not answer in time");
    case E::SslHandshakeFailedError:
        return QStringLiteral("no secure connection could be made (%1)").arg(errorString);
    case E::TemporaryNetworkFailureError:
    case E::NetworkSessionFailedError:
    case E::UnknownNetworkError:
        return QStringLiteral("the network cannot be reached (%1)").arg(errorString);
    case E::ProxyConnectionRefusedError:
    case E::ProxyConnectionClosedError:
    case E::ProxyNotFoundError:
    case E::ProxyTimeoutError:
    case E::ProxyAuthenticationRequiredError:
    case E::UnknownProxyError:
        return QStringLiteral("the proxy failed (%1)").arg(errorString);
    default: {
        // Qt's own text, without a dangling "...: " that it leaves when it has no detail.
        QString text = oneLineText(errorString, MaxFailureChars);
        while (text.endsWith(u':') || text.endsWith(u'.') || text.endsWith(u' '))
            text.chop(1);
        // With no usable text, the numeric code is all that is left to tell failures apart.
        if (text.isEmpty() || text.compare(QLatin1String("Unknown error"), Qt::CaseInsensitive) == 0)
            return QStringLiteral("the download failed (network error %1)").arg(static_cast<int>(error));
        return QStringLiteral("the download failed: %1").arg(text);
    }
    }
}

ResultsDownload::ResultsDownload(QNetworkAccessManager &network, DownloadLimits limits, QObject *parent)
    : QObject(parent)
    , m_network(network)
    , m_limits(limits)
{
    m_overall.setSingleShot(true);
    // start() sets the interval; the later calls of m_inactivity.start() without an argument
    // restart the wait with that same interval.
    m_inactivity.setSingleShot(true);
    connect(&m_overall, &QTimer::timeout, this,
            [this] { fail(QStringLiteral("the file did not arrive within %1").arg(secondsText(m_limits.timeoutMs))); });
    connect(&m_inactivity, &QTimer::timeout, this, [this] {
        fail(QStringLiteral("the server sent nothing for %1").arg(secondsText(m_limits.inactivityTimeoutMs)));
    });
}

ResultsDownload::~ResultsDownload()
{
    if (m_reply) {
        // Disconnected first, because abort() emits finished() and would otherwise run
        // replyFinished() during destruction.
        m_reply->disconnect(this);
        m_reply->abort();
        m_reply->deleteLater();
    }
}

void ResultsDownload::start(const QUrl &url)
{
    // A new download may begin once the last has finished, from a slot of finished() too; starting
    // over a running one would lose its reply.
    Q_ASSERT(m_status != Status::Running);
    m_status = Status::Running;
    m_body.clear();
    m_error.clear();
    m_stopReason.clear();
    m_cancelling = false;
    m_framed = false;

    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setMaximumRedirectsAllowed(m_limits.maxRedirects);
    request.setHeader(QNetworkRequest::UserAgentHeader, QStringLiteral("quorvane/%1").arg(QLatin1String(VersionText)));
    // The published file is the latest one, never a copy kept on the way.
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    // Uncompressed: a results file is small, its length is then what arrives, and no
    // small answer can unpack into a huge one.
    request.setRawHeader("Accept-Encoding", "identity");
    m_reply = m_network.get(request);
    connect(m_reply, &QNetworkReply::metaDataChanged, this, &ResultsDownload::checkHeaders);
    connect(m_reply, &QNetworkReply::readyRead, this, &ResultsDownload::readBody);
    connect(m_reply, &QNetworkReply::redirected, this, [this] { m_inactivity.start(); });
    connect(m_reply, &QNetworkReply::downloadProgress, this, [this](qint64, qint64 total) {
        m_inactivity.start();
        // An announced total of 0 is passed on as unknown, like a missing one.
        emit progress(m_body.size(), total > 0 ? total : -1);
    });
    connect(m_reply, &QNetworkReply::finished, this, &ResultsDownload::replyFinished);
    // Not restarted by redirects or data, unlike m_inactivity, so it caps the whole transfer.
    m_overall.start(m_limits.timeoutMs);
    m_inactivity.start(m_limits.inactivityTimeoutMs);
}

void ResultsDownload::cancel()
{
    if (m_status != Status::Running || !m_reply)
        return;
    // Set before abort(), which can run replyFinished() inside the call; that method reads the
    // flag to tell a cancel from a failure.
    m_cancelling = true;
    m_reply->abort();
}

void ResultsDownload::fail(const QString &error)
{
    // The first reason stands: later calls, and those after the end, are ignored.
    if (m_status != Status::Running || !m_reply || !m_stopReason.isEmpty())
        return;
    m_stopReason = error;
    // When replyFinished() drains the last bytes, the reply has already finished; recording the
    // reason is then enough, as replyFinished() tests it next.
    if (!m_reply->isFinished())
        m_reply->abort();
}

void ResultsDownload::checkHeaders()
{
    m_inactivity.start();
    const QByteArray encoding = m_reply->rawHeader("Content-Encoding").trimmed();
    if (!encoding.isEmpty() && encoding.compare("identity", Qt::CaseInsensitive) != 0) {
        fail(QStringLiteral("the server sent the file compressed (%1), though it was asked for it uncompressed")
                 .arg(oneLineText(QString::fromLatin1(encoding), 40)));
        // Needed because fail() may already have run replyFinished() and cleared m_reply.
        return;
    }
    const QVariant length = m_reply->header(QNetworkRequest::ContentLengthHeader);
    if (length.isValid() && length.toLongLong() > m_limits.maxBytes)
        fail(QStringLiteral("the file is larger than %1 (%2 announced), far more than a results file")
                 .arg(sizeText(m_limits.maxBytes), sizeText(length.toLongLong())));
}

void ResultsDownload::readBody()
{
    m_inactivity.start();
    const QByteArray chunk = m_reply->readAll();
    // Tested before appending, so m_body does not pass the limit; a body of exactly maxBytes is
    // accepted.
    if (m_body.size() + chunk.size() > m_limits.maxBytes) {
        fail(QStringLiteral("the file is larger than %1, far more than a results file")
                 .arg(sizeText(m_limits.maxBytes)));
        return;
    }
    m_body += chunk;
}

void ResultsDownload::replyFinished()
{
    QNetworkReply *reply = m_reply;
    if (!reply)
        return;
    m_overall.stop();
    m_inactivity.stop();
    if (m_stopReason.isEmpty() && !m_cancelling && reply->error() == QNetworkReply::NoError)
        readBody(); // what arrived with the end
    // Cleared after the last readBody(), since both it and fail() need m_reply.
    m_reply = nullptr;
    reply->disconnect(this);
    // Deferred, as this runs inside a signal of the reply itself.
    reply->deleteLater();

    const int httpStatus = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // The download's own stops are tested first: abort() leaves an error on the reply, which would
    // hide the real reason. A status of 0 means that no HTTP answer came.
    if (m_cancelling) {
        m_status = Status::Cancelled;
    } else if (!m_stopReason.isEmpty()) {
        m_status = Status::Failed;
        m_error = m_stopReason;
    } else if (reply->error() != QNetworkReply::NoError || httpStatus >= 300 || (httpStatus != 0 && httpStatus < 200)) {
        m_status = Status::Failed;
        m_error = downloadErrorText(reply->error(), reply->errorString(), httpStatus,
                                    reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString(), m_limits,
                                    QString::fromUtf8(reply->rawHeader("Location")));
    } else if (const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
               length.isValid() && m_body.size() != length.toLongLong()) {
        // A body that is not as long as announced was cut, even when what came parses.
        m_status = Status::Failed;
        m_error = QStringLiteral("the server closed the connection before the whole file arrived (%1 of the %2 "
                                 "announced)")
                      .arg(sizeText(m_body.size()), sizeText(length.toLongLong()));
    } else {
        m_status = Status::Finished;
        // A body of the announced length is whole; one sent in chunks may be cut between
        // them, and one that simply ended with the connection may have been cut anywhere.
        m_framed = length.isValid();
    }
    // Whatever partly arrived is dropped, so a download that failed or was cancelled offers no
    // body.
    if (m_status != Status::Finished)
        m_body.clear();
    m_error = oneLineText(m_error, MaxFailureChars);
    // Emitted last, with the state settled, so a slot may read the result or call start().
    emit finished();
}

} // namespace pbz
