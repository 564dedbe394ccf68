#include "fakes/HttpTestServer.h"
#include "services/TextFormat.h"
#include "update/ResultsDownload.h"

#include <QNetworkAccessManager>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using namespace pbz;
using namespace pbz::testing;

namespace {

using Response = HttpTestServer::Response;

// Limits short enough that a test of a timeout ends quickly.
DownloadLimits shortLimits(int timeoutMs = 3000, int inactivityTimeoutMs = 500)
{
    DownloadLimits limits;
    limits.timeoutMs = timeoutMs;
    limits.inactivityTimeoutMs = inactivityTimeoutMs;
    limits.maxBytes = 64 * 1024;
    limits.maxRedirects = 3;
    return limits;
}

// Downloads url to its end; false when it never finished in time.
struct Fetch {
    QNetworkAccessManager network;
    ResultsDownload download;
    QSignalSpy finished;

    explicit Fetch(const DownloadLimits &limits = DownloadLimits())
        : download(network, limits)
        , finished(&download, &ResultsDownload::finished)
    {
    }

    bool run(const QUrl &url)
    {
        download.start(url);
        return QTest::qWaitFor([&] { return finished.count() > 0; }, 20000);
    }
};

QByteArray rows(int n)
{
    QByteArray body = "Draw Date,Winning Numbers,Multiplier\n";
    for (int i = 0; i < n; ++i)
        body += "08/05/2026,14 20 59 60 61 25,2\n";
    return body;
}

Response with(Response r, Response::Framing framing)
{
    r.framing = framing;
    return r;
}

Response behaving(Response r, Response::Behaviour behaviour)
{
    r.behaviour = behaviour;
    return r;
}

} // namespace

namespace pbz::testing {

// `plain` as a zlib stream, which HTTP calls "deflate" (level 0 stores it uncompressed,
// byte for byte).
QByteArray deflated(const QByteArray &plain, int level = 9)
{
    return qCompress(plain, level).mid(4); // without Qt's length in front
}

// `plain` as gzip: the zlib stream's deflate data in gzip's frame.
QByteArray gzipped(const QByteArray &plain, int level = 9)
{
    quint32 crc = 0xFFFFFFFFu;
    for (const char c : plain) {
        crc ^= static_cast<quint8>(c);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    crc = ~crc;
    const QByteArray zlib = deflated(plain, level);
    QByteArray gzip("\x1f\x8b\x08\x00\x00\x00\x00\x00\x00\xff", 10);
    gzip += zlib.mid(2, zlib.size() - 6);
    const quint32 size = static_cast<quint32>(plain.size());
    for (const quint32 word : {crc, size})
        for (int shift = 0; shift < 32; shift += 8)
            gzip += static_cast<char>((word >> shift) & 0xFF);
    return gzip;
}

} // namespace pbz::testing

TEST(ResultsDownload, DeliversTheBodyWhateverItsFramingAndFollowsRedirects)
{
    HttpTestServer server;
    const QByteArray body = rows(500);
    server.serve("/length", HttpTestServer::file(body));
    server.serve("/chunked", with(HttpTestServer::file(body), Response::Framing::Chunked));
    server.serve("/close", with(HttpTestServer::file(body), Response::Framing::Close));
    server.serve("/moved", HttpTestServer::redirect("/length"));
    server.serve("/moved-far", HttpTestServer::redirect(server.url("/moved").toEncoded()));

    const struct {
        const char *path;
        bool framed;
    } cases[] = {{"/length", true}, {"/chunked", false}, {"/close", false}, {"/moved", true}, {"/moved-far", true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path);
        Fetch fetch;
        QSignalSpy progress(&fetch.download, &ResultsDownload::progress);
        ASSERT_TRUE(fetch.run(server.url(c.path)));
        EXPECT_EQ(fetch.download.status(), ResultsDownload::Status::Finished) << fetch.download.error().toStdString();
        EXPECT_EQ(fetch.download.body(), body);
        EXPECT_EQ(fetch.download.framed(), c.framed);
        EXPECT_EQ(fetch.finished.count(), 1);
        EXPECT_GT(progress.count(), 0);
    }
}

TEST(ResultsDownload, EveryFailureIsOneClearLine)
{
    HttpTestServer server;
    const QByteArray body = rows(1000);  // about 31 KB, under the limit
    const QByteArray large = rows(4000); // about 124 KB, over it
    Response slow = behaving(HttpTestServer::file(body), Response::Behaviour::Trickle);
    slow.trickleBytes = 100;
    slow.trickleIntervalMs = 50; // 31 KB at 2 KB a second: far past the overall timeout

    server.serve("/404", HttpTestServer::error(404, "Not Found"));
    server.serve("/500", HttpTestServer::error(500, "Internal Server Error"));
    server.serve("/503", HttpTestServer::error(503, "Service Unavailable"));
    server.serve("/loop", HttpTestServer::redirect("/loop"));
    server.serve("/silent", behaving(HttpTestServer::file(body), Response::Behaviour::NeverAnswer));
    server.serve("/slow", slow);
    server.serve("/cut", behaving(HttpTestServer::file(body), Response::Behaviour::CloseMidBody));
    server.serve("/reset", behaving(HttpTestServer::file(body), Response::Behaviour::ResetMidBody));
    server.serve("/large", HttpTestServer::file(large));
    server.serve("/large-unannounced", with(HttpTestServer::file(large), Response::Framing::Close));
    server.serve("/large-chunked", with(HttpTestServer::file(large), Response::Framing::Chunked));

    const QString tls = QStringLiteral("https://127.0.0.1:%1/404").arg(server.port());
    const QString refused = QStringLiteral("http://127.0.0.1:%1/").arg(HttpTestServer::closedPort());
    const DownloadLimits limits = shortLimits();
    const struct {
        QString url;
        const char *error;
        DownloadLimits limits;
    } cases[] = {
        {server.url("/404").toString(), "the server answered HTTP 404 Not Found", limits},
        {server.url("/500").toString(), "the server answered HTTP 500 Internal Server Error", limits},
        {server.url("/503").toString(), "the server answered HTTP 503 Service Unavailable", limits},
        {server.url("/loop").toString(), "the server redirected more than 3 times (a redirect loop)", limits},
        {server.url("/silent").toString(), "the server sent nothing for 1 second", limits},
        {server.url("/slow").toString(), "the file did not arrive within 1 second", shortLimits(1000, 3000)},
        {server.url("/cut").toString(), "the server closed the connection before the whole file arrived", limits},
        {server.url("/reset").toString(), "the server closed the connection before the whole file arrived", limits},
        {server.url("/large").toString(),
         "the file is larger than 65,536 bytes (124,037 bytes announced), far more than a results file", limits},
        {server.url("/large-unannounced").toString(),
         "the file is larger than 65,536 bytes, far more than a results file", limits},
        {server.url("/large-chunked").toString(), "the file is larger than 65,536 bytes, far more than a results file",
         limits},
        {refused, "the server refused the connection", limits},
        {tls, "no secure connection could be made (", limits},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.url.toStdString());
        Fetch fetch(c.limits);
        ASSERT_TRUE(fetch.run(QUrl(c.url)));
        EXPECT_EQ(fetch.download.status(), ResultsDownload::Status::Failed);
        EXPECT_TRUE(fetch.download.error().startsWith(QLatin1String(c.error))) << fetch.download.error().toStdString();
        EXPECT_FALSE(fetch.download.error().contains(u'\n'));
        EXPECT_TRUE(fetch.download.body().isEmpty());
        EXPECT_EQ(fetch.finished.count(), 1);
    }
}

TEST(ResultsDownload, CancelEndsARunningDownloadAtOnce)
{
    HttpTestServer server;
    Response slow = behaving(HttpTestServer::file(rows(1000)), Response::Behaviour::Trickle);
    server.serve("/slow", slow);
    server.serve("/silent", behaving(HttpTestServer::file(rows(10)), Response::Behaviour::NeverAnswer));

    for (const char *path : {"/slow", "/silent"}) {
        SCOPED_TRACE(path);
        Fetch fetch;
        QSignalSpy progress(&fetch.download, &ResultsDownload::progress);
        fetch.download.start(server.url(path));
        if (QByteArray(path) == "/slow") {
            ASSERT_TRUE(QTest::qWaitFor([&] { return progress.count() > 2; }, 10000));
        } else {
            QTest::qWait(100);
        }
        fetch.download.cancel();
        EXPECT_EQ(fetch.finished.count(), 1); // at once, not at the next event
        EXPECT_EQ(fetch.download.status(), ResultsDownload::Status::Cancelled);
        EXPECT_TRUE(fetch.download.body().isEmpty());
        fetch.download.cancel(); // a second Cancel does nothing
        QTest::qWait(50);
        EXPECT_EQ(fetch.finished.count(), 1);
    }
}

TEST(ResultsDownload, ErrorsThatNoLocalServerCanCauseReadClearly)
{
    const DownloadLimits limits;
    using E = QNetworkReply::NetworkError;
    EXPECT_EQ(downloadErrorText(E::HostNotFoundError, "Host data.ny.gov not found", 0, {}, limits),
              "the server could not be found (no network connection, or its name does not resolve)");
    EXPECT_EQ(downloadErrorText(E::InsecureRedirectError, "Insecure redirect", 0, {}, limits),
              "the server redirected from a secure (https) address to an insecure one");
    EXPECT_EQ(downloadErrorText(E::UnknownNetworkError, "Network unreachable", 0, {}, limits),
              "the network cannot be reached (Network unreachable)");
    EXPECT_EQ(downloadErrorText(E::ContentNotFoundError, "Not Found", 404, {}, limits), "the server answered HTTP 404");
    EXPECT_EQ(sourceName(QUrl("https://data.ny.gov/api/views/x/rows.csv?accessType=DOWNLOAD")), "data.ny.gov");
    EXPECT_EQ(sourceName(QUrl("http://127.0.0.1:8080/a.csv")), "127.0.0.1:8080");
}

TEST(ResultsDownload, CompressedRefusedAndHostileAnswersAreNamedInOneShortLine)
{
    HttpTestServer server;
    const auto encoded = [](QByteArray body, QByteArray encoding) {
        Response r = HttpTestServer::file(std::move(body));
        r.headers << "Content-Encoding: " + encoding;
        return r;
    };
    // A few kilobytes that unpack into 40 MB of zeros.
    const QByteArray zeros(40 * 1024 * 1024, '\0');
    server.serve("/gzip-bomb", encoded(gzipped(zeros), "gzip"));
    server.serve("/deflate-bomb", encoded(deflated(zeros), "deflate"));
    // A whole small file, compressed, and the same cut short of its announced length.
    const QByteArray body = rows(20);
    server.serve("/gzip", encoded(gzipped(body), "gzip"));
    Response cut = encoded(gzipped(body, 0), "gzip");
    cut.announcedLength = cut.body.size();
    cut.body.chop(10); // the trailer and the last row's "2\n"
    server.serve("/gzip-cut", cut);
    server.serve("/199", HttpTestServer::error(199, "Early"));
    server.serve("/to-file", HttpTestServer::redirect("file:///etc/passwd"));
    server.serve("/to-ftp", HttpTestServer::redirect("ftp://127.0.0.1/powerball.csv"));
    server.serve("/to-data", HttpTestServer::redirect("data:text/csv,08/05/2026"));
    server.serve("/control", HttpTestServer::error(502, "Bad\x1b[2J\x07\x7f Gateway"));
    server.serve("/long", HttpTestServer::error(503, QByteArray(100 * 1024, 'x')));

    DownloadLimits limits = shortLimits();
    limits.maxBytes = 8LL * 1024 * 1024; // as the update's: the bombs must unpack past it
    const struct {
        const char *path;
        QString error;
    } cases[] = {
        {"/gzip-bomb", "the server sent the file compressed (gzip), though it was asked for it uncompressed"},
        {"/deflate-bomb", "the server sent the file compressed (deflate), though it was asked for it uncompressed"},
        {"/gzip", "the server sent the file compressed (gzip), though it was asked for it uncompressed"},
        {"/gzip-cut", "the server sent the file compressed (gzip), though it was asked for it uncompressed"},
        {"/199", "the server answered HTTP 199 Early"},
        {"/to-file", "the server redirected to a \"file:\" address, which was refused (only http and https addresses "
                     "are followed)"},
        {"/to-ftp", "the server redirected to a \"ftp:\" address, which was refused (only http and https addresses "
                    "are followed)"},
        {"/to-data", "the server redirected to a \"data:\" address, which was refused (only http and https addresses "
                     "are followed)"},
        {"/control", "the server answered HTTP 502 Bad[2J Gateway"},
        {"/long", "the server answered HTTP 503 " + QString(MaxServerPhraseChars - 3, u'x') + "..."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path);
        Fetch fetch(limits);
        ASSERT_TRUE(fetch.run(server.url(c.path)));
        EXPECT_EQ(fetch.download.status(), ResultsDownload::Status::Failed);
        EXPECT_EQ(fetch.download.error(), c.error);
        EXPECT_TRUE(fetch.download.body().isEmpty());
    }
}

TEST(ResultsDownload, ABodyShorterThanAnnouncedIsCut)
{
    HttpTestServer server;
    const QByteArray body = rows(20);
    // Announced one row longer than sent, and ended cleanly: what came parses.
    Response shorter = HttpTestServer::file(body);
    shorter.announcedLength = body.size() + 32;
    server.serve("/shorter", shorter);
    Fetch fetch(shortLimits());
    ASSERT_TRUE(fetch.run(server.url("/shorter")));
    EXPECT_EQ(fetch.download.status(), ResultsDownload::Status::Failed);
    EXPECT_TRUE(fetch.download.error().startsWith("the server closed the connection before the whole file arrived"))
        << fetch.download.error().toStdString();
    EXPECT_TRUE(fetch.download.body().isEmpty());
}

TEST(ResultsDownload, MessagesKeepToOneShortLine)
{
    EXPECT_EQ(oneLineText(QStringLiteral("a\tb\r\nc\x1b[0m\u202Ed\x07"), 100), "a b  c[0md");
    EXPECT_EQ(oneLineText(QString(500, u'y'), 10), "yyyyyyy...");
    EXPECT_EQ(oneLineText(QStringLiteral("  short  "), 10), "short");
    const DownloadLimits limits;
    using E = QNetworkReply::NetworkError;
    // Qt's text with nothing after its colon, or no text at all, still names a cause.
    EXPECT_EQ(downloadErrorText(E::UnknownContentError, "Decompression failed: ", 200, "OK", limits),
              "the download failed: Decompression failed");
    EXPECT_EQ(downloadErrorText(E::UnknownContentError, "", 200, "OK", limits),
              "the download failed (network error 299)");
}
