#pragma once

#include <QByteArray>
#include <QNetworkReply>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QUrl>

class QNetworkAccessManager;

namespace pbz {

// What one download may take: a published results file is a few hundred kilobytes.
struct DownloadLimits {
    int timeoutMs = 120'000;          // the whole download, redirects included
    int inactivityTimeoutMs = 30'000; // without a byte or an answer from the server
    qint64 maxBytes = 8LL * 1024 * 1024;
    int maxRedirects = 10;
};

// A source as the messages name it: its host, with the port when the address gives one
// ("data.ny.gov", "127.0.0.1:8080").
QString sourceName(const QUrl &url);

// The longest reason a failure gives, and the longest part of it the server's own words
// (its reason phrase) may take: a failure is one short line.
inline constexpr int MaxFailureChars = 300;
inline constexpr int MaxServerPhraseChars = 80;

// The one line that says why a transfer failed, from Qt's error code, its text, the HTTP
// status the server answered (0 for none), its reason phrase and the address it
// redirected to (empty for none). `limits` names the redirect limit. What came from the
// server is shown without control characters and cut short.
QString downloadErrorText(QNetworkReply::NetworkError error, const QString &errorString, int httpStatus,
                          const QString &httpReason, const DownloadLimits &limits, const QString &location = {});

// Downloads one http or https address into memory, asynchronously on the thread it
// lives in: redirects followed (only to http or https, never from https to http) up to a
// limit, an overall and an inactivity timeout, a size limit (the transfer stops as soon
// as the body passes it), progress and Cancel. The file is asked for uncompressed, so its
// size is what arrives and a body shorter than its announced length is always seen as
// cut; a compressed answer is refused. Ends with finished() exactly once per start();
// then status() says how, body() holds a complete body when Finished, error() one line
// when Failed.
class ResultsDownload : public QObject {
    Q_OBJECT
public:
    enum class Status { Idle, Running, Finished, Failed, Cancelled };

    // `network` must outlive the download.
    ResultsDownload(QNetworkAccessManager &network, DownloadLimits limits = {}, QObject *parent = nullptr);
    ~ResultsDownload() override;

    void start(const QUrl &url);
    // Stops a running download; it then finishes as Cancelled. Does nothing otherwise.
    void cancel();

    Status status() const { return m_status; }
    const QByteArray &body() const { return m_body; }
    const QString &error() const { return m_error; }
    // Whether the server announced the body's length, so that a body cut short was
    // noticed; a body sent in chunks or ended by the connection may have been cut.
    bool framed() const { return m_framed; }

signals:
    // Bytes received so far, and the body's announced size (-1 when not announced).
    void progress(qint64 received, qint64 total);
    void finished();

private:
    void readBody();
    void checkHeaders();
    void replyFinished();
    void fail(const QString &error);

    QNetworkAccessManager &m_network;
    DownloadLimits m_limits;
    QPointer<QNetworkReply> m_reply;
    QTimer m_overall;
    QTimer m_inactivity;
    Status m_status = Status::Idle;
    QByteArray m_body;
    QString m_error;
    QString m_stopReason; // why the download stopped it, before the reply finished
    bool m_cancelling = false;
    bool m_framed = false;
};

} // namespace pbz
