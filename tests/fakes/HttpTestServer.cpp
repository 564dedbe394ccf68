#include "fakes/HttpTestServer.h"

#include <QHostAddress>
#include <QMutexLocker>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <sys/socket.h>

namespace pbz::testing {

namespace {

using Response = HttpTestServer::Response;

QByteArray chunk(const QByteArray &bytes)
{
    return QByteArray::number(bytes.size(), 16) + "\r\n" + bytes + "\r\n";
}

QByteArray head(const Response &r)
{
    QByteArray text = "HTTP/1.1 " + QByteArray::number(r.status) + ' ' + r.reason + "\r\n";
    if (!r.contentType.isEmpty())
        text += "Content-Type: " + r.contentType + "\r\n";
    if (!r.location.isEmpty())
        text += "Location: " + r.location + "\r\n";
    for (const QByteArray &header : r.headers)
        text += header + "\r\n";
    if (r.framing == Response::Framing::Length)
        text += "Content-Length: " + QByteArray::number(r.announcedLength >= 0 ? r.announcedLength : r.body.size()) +
                "\r\n";
    else if (r.framing == Response::Framing::Chunked)
        text += "Transfer-Encoding: chunked\r\n";
    return text + "Connection: close\r\n\r\n";
}

// The body as the connection carries it, from byte `from` on (`count` bytes, -1 for the rest).
QByteArray wire(const Response &r, qsizetype from, qsizetype count = -1)
{
    const QByteArray part = r.body.mid(from, count);
    if (r.framing != Response::Framing::Chunked)
        return part;
    return part.isEmpty() ? QByteArray() : chunk(part);
}

QByteArray wireEnd(const Response &r)
{
    return r.framing == Response::Framing::Chunked ? QByteArray("0\r\n\r\n") : QByteArray();
}

// A request line starts with a method in capitals; a TLS handshake starts with byte 0x16.
bool looksLikeHttp(const QByteArray &bytes)
{
    return !bytes.isEmpty() && bytes[0] >= 'A' && bytes[0] <= 'Z';
}

} // namespace

class HttpTestWorker : public QObject {
public:
    explicit HttpTestWorker(HttpTestServer &owner)
        : m_owner(owner)
    {
    }

    quint16 listen()
    {
        m_server = new QTcpServer(this);
        if (!m_server->listen(QHostAddress::LocalHost, 0))
            return 0;
        connect(m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = m_server->nextPendingConnection())
                accept(socket);
        });
        return m_server->serverPort();
    }

private:
    void accept(QTcpSocket *socket)
    {
        auto request = std::make_shared<QByteArray>();
        auto answered = std::make_shared<bool>(false);
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QTcpSocket::readyRead, socket, [this, socket, request, answered] {
            if (*answered) {
                socket->readAll();
                return;
            }
            *request += socket->readAll();
            if (!looksLikeHttp(*request)) {
                *answered = true;
                socket->write("HTTP/1.1 400 Bad Request\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
                socket->disconnectFromHost();
                return;
            }
            if (!request->contains("\r\n\r\n"))
                return;
            *answered = true;
            const QList<QByteArray> words = request->left(request->indexOf("\r\n")).split(' ');
            const QString path = words.size() >= 2 ? QString::fromLatin1(words[1]) : QString();
            m_owner.record(path);
            answer(socket, m_owner.responseFor(path));
        });
    }

    void answer(QTcpSocket *socket, const Response &r)
    {
        using B = Response::Behaviour;
        switch (r.behaviour) {
        case B::Answer:
            socket->write(head(r) + wire(r, 0) + wireEnd(r));
            socket->disconnectFromHost();
            return;
        case B::NeverAnswer:
            return;
        case B::CloseMidBody:
        case B::ResetMidBody: {
            const qsizetype cut = r.cutAt >= 0 ? r.cutAt : r.body.size() / 2;
            QByteArray bytes = head(r);
            if (r.framing == Response::Framing::Chunked)
                bytes += QByteArray::number(r.body.size(), 16) + "\r\n" + r.body.left(cut);
            else
                bytes += r.body.left(cut);
            socket->write(bytes);
            if (r.behaviour == B::CloseMidBody) {
                socket->disconnectFromHost();
                return;
            }
            socket->waitForBytesWritten(1000);
            // A linger of zero makes the close a reset.
            const linger reset{1, 0};
            ::setsockopt(static_cast<int>(socket->socketDescriptor()), SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
            socket->abort();
            return;
        }
        case B::Trickle: {
            socket->write(head(r));
            auto *timer = new QTimer(socket);
            auto sent = std::make_shared<qsizetype>(0);
            connect(timer, &QTimer::timeout, socket, [socket, timer, sent, r] {
                if (*sent >= r.body.size()) {
                    timer->stop();
                    socket->write(wireEnd(r));
                    socket->disconnectFromHost();
                    return;
                }
                socket->write(wire(r, *sent, r.trickleBytes));
                *sent += r.trickleBytes;
            });
            timer->start(r.trickleIntervalMs);
            return;
        }
        }
    }

    HttpTestServer &m_owner;
    QTcpServer *m_server = nullptr;
};

HttpTestServer::Response HttpTestServer::file(QByteArray body, QByteArray contentType)
{
    Response r;
    r.body = std::move(body);
    r.contentType = std::move(contentType);
    return r;
}

HttpTestServer::Response HttpTestServer::error(int status, QByteArray reason)
{
    Response r;
    r.status = status;
    r.reason = reason;
    r.contentType = "text/plain";
    r.body = reason + '\n';
    return r;
}

HttpTestServer::Response HttpTestServer::redirect(QByteArray location)
{
    Response r;
    r.status = 302;
    r.reason = "Found";
    r.contentType.clear();
    r.location = std::move(location);
    return r;
}

HttpTestServer::HttpTestServer()
{
    m_thread.start();
    m_worker = new HttpTestWorker(*this);
    m_worker->moveToThread(&m_thread);
    QMetaObject::invokeMethod(
        m_worker, [this] { m_port = m_worker->listen(); }, Qt::BlockingQueuedConnection);
}

HttpTestServer::~HttpTestServer()
{
    QMetaObject::invokeMethod(
        m_worker, [this] { delete m_worker; }, Qt::BlockingQueuedConnection);
    m_thread.quit();
    m_thread.wait();
}

void HttpTestServer::serve(const QString &path, const Response &response)
{
    QMutexLocker lock(&m_mutex);
    m_routes.insert(path, response);
}

QUrl HttpTestServer::url(const QString &path) const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(m_port).arg(path));
}

QStringList HttpTestServer::requests() const
{
    QMutexLocker lock(&m_mutex);
    return m_requests;
}

quint16 HttpTestServer::closedPort()
{
    QTcpServer server;
    server.listen(QHostAddress::LocalHost, 0);
    const quint16 port = server.serverPort();
    server.close();
    return port;
}

HttpTestServer::Response HttpTestServer::responseFor(const QString &path)
{
    QMutexLocker lock(&m_mutex);
    const auto it = m_routes.constFind(path);
    if (it != m_routes.constEnd())
        return *it;
    return error(404, "Not Found");
}

void HttpTestServer::record(const QString &path)
{
    QMutexLocker lock(&m_mutex);
    m_requests << path;
}

} // namespace pbz::testing
