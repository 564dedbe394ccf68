#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QMutex>
#include <QString>
#include <QStringList>
#include <QThread>
#include <QUrl>
#include <memory>

namespace pbz::testing {

// A small HTTP/1.1 server on 127.0.0.1 (a port of its own), on a thread of its own so a
// test may block, or run the program in another process, while it answers. Each path
// answers as the test set it; an unknown path answers 404. Every answer closes its
// connection. A request that is not HTTP (a TLS handshake) gets a plain-text 400.
class HttpTestWorker;

class HttpTestServer {
public:
    struct Response {
        enum class Framing {
            Length,  // Content-Length
            Chunked, // Transfer-Encoding: chunked
            Close,   // neither: the body ends when the connection closes
        };
        enum class Behaviour {
            Answer,       // the whole answer at once
            NeverAnswer,  // reads the request and sends nothing
            CloseMidBody, // the head and the first `cutAt` bytes of the body, then a clean close
            ResetMidBody, // the same, then a reset (RST) instead of a close
            Trickle,      // the body `trickleBytes` at a time, every `trickleIntervalMs`
        };
        int status = 200;
        QByteArray reason = "OK";
        QByteArray contentType = "text/csv";
        QByteArray body;
        QByteArray location;            // Location header of a redirect
        QList<QByteArray> headers;      // further header lines ("Content-Encoding: gzip")
        qsizetype announcedLength = -1; // Framing::Length: the Content-Length sent (-1: the body's)
        Framing framing = Framing::Length;
        Behaviour behaviour = Behaviour::Answer;
        qsizetype cutAt = -1; // CloseMidBody, ResetMidBody: -1 is half the body
        qsizetype trickleBytes = 64;
        int trickleIntervalMs = 20;
    };

    static Response file(QByteArray body, QByteArray contentType = "text/csv");
    static Response error(int status, QByteArray reason);
    static Response redirect(QByteArray location);

    HttpTestServer();
    ~HttpTestServer();
    HttpTestServer(const HttpTestServer &) = delete;
    HttpTestServer &operator=(const HttpTestServer &) = delete;

    void serve(const QString &path, const Response &response);
    quint16 port() const { return m_port; }
    QUrl url(const QString &path) const;
    // The paths requested so far, in order.
    QStringList requests() const;

    // A port of 127.0.0.1 where nothing listens (a server was there a moment ago).
    static quint16 closedPort();

private:
    friend class HttpTestWorker;
    Response responseFor(const QString &path);
    void record(const QString &path);

    mutable QMutex m_mutex;
    QMap<QString, Response> m_routes;
    QStringList m_requests;
    QThread m_thread;
    HttpTestWorker *m_worker = nullptr;
    quint16 m_port = 0;
};

} // namespace pbz::testing
