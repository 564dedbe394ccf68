/*
 * Plays a short clip through PulseSoundPlayer and checks what reaches a real sound server, how
 * long the call blocks and where a bare file name is looked up. The fixture starts a private
 * server, waits until it answers and then points this process at it through PULSE_SERVER. The
 * recorder captures the null sink's monitor in a child process, so it has to be delivering data
 * before the clip begins. The last two tests need no server: one aims at a dead socket, the other
 * works on temporary folders.
 */
#include "platform/PulseSoundPlayer.h"
#include "support/RealService.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QtEndian>
#include <gtest/gtest.h>

using namespace pbz;

namespace {

const QString BallPop = QStringLiteral(QV_SOURCE_DIR "/assets/ballpop.wav");
// The time bounds below derive from this length: 6,174 frames at 44,100 frames per second last 140
// ms.
constexpr qint64 BallPopMs = 140;
// A PulseAudio server started on a loaded machine (a parallel build, sanitizers) can
// take many seconds to answer; an idle one answers within a second.
constexpr int ServerStartMs = 60000;

// Waits up to timeoutMs of real time for a condition of a real service.
template <class Condition> bool waitUntil(Condition condition, int timeoutMs)
{
    // The condition is tested before the clock, so it runs at least once even with a timeout of 0.
    // The wait can overrun by one call of the condition plus the 20 ms sleep.
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        QThread::msleep(20);
    }
    return true;
}

// Restores an environment variable when it goes out of scope.
struct ScopedEnv {
    QByteArray name, old;
    // qgetenv gives an empty array both for an unset variable and for an empty one; this flag lets
    // the destructor tell them apart and unset the variable again.
    bool had;
    ScopedEnv(const char *n, const QByteArray &value)
        : name(n)
        , old(qgetenv(n))
        , had(qEnvironmentVariableIsSet(n))
    {
        // The old value has already been captured by the member initializers, which run before
        // this overwrites it.
        qputenv(n, value);
    }
    ~ScopedEnv()
    {
        if (had)
            qputenv(name.constData(), old);
        else
            qunsetenv(name.constData());
    }
};

// A private PulseAudio server with one null sink "qvtest", started for one test and
// killed after it. This process talks to it through PULSE_SERVER.
class PulseServerTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QProcess server;
    QString socket;
    // Optional because the override must begin late in SetUp and end in TearDown, not span the
    // fixture's whole lifetime.
    std::optional<ScopedEnv> pulseServer;

    void SetUp() override
    {
        const QString pulseaudio = QStandardPaths::findExecutable(QStringLiteral("pulseaudio"));
        if (pulseaudio.isEmpty() || QStandardPaths::findExecutable(QStringLiteral("parec")).isEmpty() ||
            QStandardPaths::findExecutable(QStringLiteral("pactl")).isEmpty())
            QV_SERVICE_UNAVAILABLE("pulseaudio, parec or pactl is not installed (scripts/install-deps installs them)");
        ASSERT_TRUE(dir.isValid());
        socket = dir.filePath(QStringLiteral("native"));
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Pointing these at the temporary directory keeps the server away from the user's own
        // configuration and runtime files.
        for (const char *name : {"HOME", "XDG_RUNTIME_DIR", "XDG_CONFIG_HOME", "PULSE_RUNTIME_PATH"})
            env.insert(QString::fromLatin1(name), dir.path());
        env.remove(QStringLiteral("PULSE_SERVER"));
        server.setProcessEnvironment(env);
        // The server logs to stderr; merging the channels lets readAll() below put that log into
        // the failure message.
        server.setProcessChannelMode(QProcess::MergedChannels);
        // Staying in the foreground keeps the server a direct child that TearDown can kill. -n
        // skips the default startup script, so just the two modules named here are loaded, and the
        // negative idle time stops it from exiting while no client is connected.
        server.start(pulseaudio, {"--daemonize=no", "--exit-idle-time=-1", "--disallow-exit=yes", "-n",
                                  "--use-pid-file=no", "--system=no", "--realtime=no", "--high-priority=no",
                                  "--log-target=stderr", "-L", "module-null-sink sink_name=qvtest", "-L",
                                  "module-native-protocol-unix auth-anonymous=1 socket=" + socket});
        if (!server.waitForStarted(ServerStartMs))
            QV_SERVICE_UNAVAILABLE("pulseaudio did not start: " + server.errorString().toStdString());
        QElapsedTimer waited;
        waited.start();
        // The wait also ends when the server is no longer running, so the state is tested once
        // more to tell an answer from an exit.
        const bool up = waitUntil([&] { return pactl({"info"}).has_value() || server.state() != QProcess::Running; },
                                  ServerStartMs) &&
                        server.state() == QProcess::Running;
        if (!up)
            QV_SERVICE_UNAVAILABLE(QStringLiteral("the PulseAudio server was not up after %1 ms (%2): %3")
                                       .arg(waited.elapsed())
                                       .arg(server.state() == QProcess::Running ? QStringLiteral("still starting")
                                                                                : QStringLiteral("it ended"))
                                       .arg(QString::fromLocal8Bit(server.readAll()))
                                       .toStdString());
        pulseServer.emplace("PULSE_SERVER", ("unix:" + socket).toLocal8Bit());
    }

    void TearDown() override
    {
        // TearDown also runs when SetUp gave up early: resetting an empty optional does nothing,
        // and a server that is not running is left alone.
        pulseServer.reset();
        if (server.state() != QProcess::NotRunning) {
            server.kill();
            server.waitForFinished(5000);
        }
    }

    // Runs pactl against the server; its output, or nullopt when it failed.
    std::optional<QString> pactl(const QStringList &args)
    {
        QProcess p;
        p.start(QStringLiteral("pactl"), QStringList{"--server=unix:" + socket} + args);
        // A timeout, a failed start, a crash and a nonzero exit code all end up as nullopt, which
        // lets SetUp use this as its readiness probe. The kill matters for the timeout, where
        // pactl is still running.
        if (!p.waitForFinished(5000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
            p.kill();
            p.waitForFinished(1000);
            return std::nullopt;
        }
        return QString::fromLocal8Bit(p.readAllStandardOutput());
    }
};

// Records the null sink's monitor as mono 16-bit samples.
class MonitorRecorder {
public:
    explicit MonitorRecorder(const QString &socket)
    {
        // The format requested here must match the decoding in peak() and samplesAbove(): two
        // little-endian bytes per sample, one channel.
        m_parec.start(QStringLiteral("parec"), {"--server=unix:" + socket, "--device=qvtest.monitor", "--raw",
                                                "--format=s16le", "--rate=44100", "--channels=1", "--latency-msec=20"});
    }
    ~MonitorRecorder()
    {
        m_parec.kill();
        m_parec.waitForFinished(5000);
    }
    bool started()
    {
        // Two bytes are one whole sample, which proves that the recording stream delivers data and
        // not merely that parec was launched.
        return waitUntil(
            [&] {
                read();
                return m_bytes.size() >= 2;
            },
            ServerStartMs);
    }
    void read()
    {
        // No event loop runs in these tests, so this bounded wait is what moves data out of the
        // pipe.
        m_parec.waitForReadyRead(20);
        m_bytes += m_parec.readAllStandardOutput();
    }
    void clear() { m_bytes.clear(); }
    int peak() const
    {
        int top = 0;
        // A read may stop in the middle of a sample, so an odd last byte is skipped: 5 bytes give
        // the samples at offsets 0 and 2. Widening to int before abs() keeps -32768 representable
        // as 32768. An empty recording gives 0.
        for (qsizetype i = 0; i + 1 < m_bytes.size(); i += 2)
            top = std::max(top, std::abs(int(qFromLittleEndian<qint16>(m_bytes.constData() + i))));
        return top;
    }
    int samplesAbove(int level) const
    {
        int n = 0;
        for (qsizetype i = 0; i + 1 < m_bytes.size(); i += 2)
            n += std::abs(int(qFromLittleEndian<qint16>(m_bytes.constData() + i))) > level;
        return n;
    }

private:
    QProcess m_parec;
    QByteArray m_bytes;
};

qint64 timedPlay(const QString &file)
{
    // The player is built before the clock starts and destroyed after the result is taken, so the
    // time covers playSync() alone.
    PulseSoundPlayer player;
    QElapsedTimer timer;
    timer.start();
    player.playSync(file);
    return timer.elapsed();
}

} // namespace

TEST_F(PulseServerTest, BallPopReachesTheSinkAndPlaysToItsEnd)
{
    MonitorRecorder monitor(socket);
    ASSERT_TRUE(monitor.started()) << "parec recorded nothing from the null sink's monitor";
    monitor.clear();
    EXPECT_EQ(monitor.peak(), 0);

    const qint64 elapsed = timedPlay(BallPop);
    // Synchronous: it returns once the clip has played, and within its bound.
    EXPECT_GE(elapsed, BallPopMs / 2);
    EXPECT_LT(elapsed, BallPopMs + PulseSoundPlayer::MarginMs + 2000);

    // Recorded data can arrive after playSync() has returned, so reading goes on for up to 5
    // seconds. The result is ignored because the expectations below report the actual values.
    waitUntil(
        [&] {
            monitor.read();
            return monitor.samplesAbove(300) > 2000;
        },
        5000);
    // The clip peaks at 70% of full scale (less after the sink resamples it) and stays audible for most of its 6,174
    // frames.
    EXPECT_GT(monitor.peak(), 8000);
    // 2,000 samples at 44,100 per second are about 45 ms of audible sound, so a brief click would
    // not pass.
    EXPECT_GT(monitor.samplesAbove(300), 2000);
}

TEST_F(PulseServerTest, AStalledSinkEndsThePlayAtItsDeadline)
{
    // A sink suspended by the user never takes the clip: the drain can never end.
    ASSERT_TRUE(pactl({"suspend-sink", "qvtest", "1"}).has_value());
    const qint64 elapsed = timedPlay(BallPop);
    // The lower bound shows that the call waited for its deadline instead of failing early. The
    // accepted window runs from MarginMs + 90 to MarginMs + 2140 ms.
    EXPECT_GE(elapsed, BallPopMs + PulseSoundPlayer::MarginMs - 50);
    EXPECT_LT(elapsed, BallPopMs + PulseSoundPlayer::MarginMs + 2000);
}

TEST(PulseSoundPlayer, FailuresAreSilentAndReturnAtOnce)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Returns the full path. The file is closed when the lambda ends, so its bytes are on disk
    // before a player opens it. EXPECT is used because ASSERT cannot return from a function with a
    // result.
    auto write = [&](const char *name, const QByteArray &bytes) {
        QFile f(dir.filePath(QString::fromLatin1(name)));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return f.fileName();
    };
    QFile real(BallPop);
    ASSERT_TRUE(real.open(QIODevice::ReadOnly));
    const QByteArray wave = real.readAll();
    QByteArray adpcm = wave;
    adpcm[20] = 2; // format code 2: not PCM
    // With a 16-byte format chunk, 36 bytes end just before the data chunk: 12 for the RIFF
    // header, 8 for the chunk header and 16 for the format.
    QByteArray noData = wave.left(36);

    // No server here: PULSE_SERVER names a socket nobody listens on.
    ScopedEnv noServer("PULSE_SERVER", ("unix:" + dir.filePath("nobody")).toLocal8Bit());
    // The last case is the intact clip, so there it is the unreachable server that prevents
    // playing.
    const QString cases[] = {
        dir.filePath("missing.wav"),
        write("empty.wav", {}),
        write("text.wav", "this is not a wave file"),
        write("adpcm.wav", adpcm),
        write("nodata.wav", noData),
        write("truncated.wav", wave.left(50)),
        BallPop,
    };
    for (const QString &file : cases) {
        SCOPED_TRACE(file.toStdString());
        EXPECT_LT(timedPlay(file), 2000);
    }
}

TEST(PulseSoundPlayer, LocatesABareNameInTheWorkingFolderThenBesideTheProgram)
{
    QTemporaryDir work, program;
    // The working folder belongs to the whole process, so it is put back at the end, before the
    // temporary folders are removed.
    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(work.path()));
    auto touch = [](const QString &path) {
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    };
    touch(program.filePath("ballpop.wav"));
    touch(program.filePath("other.wav"));
    // ballpop.wav now exists in both folders and other.wav beside the program alone, so the
    // results reveal the search order.
    touch(work.filePath("ballpop.wav"));

    EXPECT_EQ(PulseSoundPlayer::locate("ballpop.wav", program.path()), QDir(work.path()).filePath("ballpop.wav"));
    EXPECT_EQ(PulseSoundPlayer::locate("other.wav", program.path()), QDir(program.path()).filePath("other.wav"));
    EXPECT_EQ(PulseSoundPlayer::locate("none.wav", program.path()), QString());
    // A full path is found without any program folder.
    EXPECT_EQ(PulseSoundPlayer::locate(program.filePath("other.wav"), QString()), program.filePath("other.wav"));
    EXPECT_EQ(PulseSoundPlayer::locate(work.filePath("none.wav"), program.path()), QString());
    ASSERT_TRUE(QDir::setCurrent(previous));
}
