/*
 * Plays a wave file through PulseAudio and returns when it has ended, failed or run out of time.
 * playSync() finds the file, readWave() turns it into a sample format plus raw samples, and
 * Playback sends those to the server. The connection runs on a main loop of its own in the calling
 * thread, so no Qt events are handled meanwhile. One deadline, derived from the clip's length,
 * covers everything from connecting to draining. A failure at any step ends the call without a
 * message.
 */
#include "platform/PulseSoundPlayer.h"

#include "services/ProgramFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>
#include <chrono>
#include <memory>
#include <optional>
#include <pulse/pulseaudio.h>

namespace pbz {

namespace {

using SteadyClock = std::chrono::steady_clock;

// Larger files are not played: a pop is a few kilobytes, and the whole clip is read
// into memory before it plays.
constexpr qint64 MaxWaveBytes = 64 * 1024 * 1024;

// As readWave() returns it, spec is valid and pcm is a non-empty run of whole frames in that
// format.
struct WaveClip {
    pa_sample_spec spec{};
    QByteArray pcm;
};

// Needs two readable bytes at p, at any alignment; the caller checks the bounds.
quint16 le16(const char *p)
{
    return qFromLittleEndian<quint16>(p);
}
quint32 le32(const char *p)
{
    return qFromLittleEndian<quint32>(p);
}

// Maps a WAVE format code and sample width to PulseAudio's format. In WAVE, 8-bit PCM is unsigned
// and the wider widths are signed. Other pairs, such as 64-bit float, give nullopt.
std::optional<pa_sample_format_t> sampleFormat(quint16 format, quint16 bits)
{
    constexpr quint16 Pcm = 1, Float = 3, ALaw = 6, MuLaw = 7;
    switch (format) {
    case Pcm:
        switch (bits) {
        case 8:
            return PA_SAMPLE_U8;
        case 16:
            return PA_SAMPLE_S16LE;
        case 24:
            return PA_SAMPLE_S24LE;
        case 32:
            return PA_SAMPLE_S32LE;
        }
        break;
    case Float:
        if (bits == 32)
            return PA_SAMPLE_FLOAT32LE;
        break;
    case ALaw:
        if (bits == 8)
            return PA_SAMPLE_ALAW;
        break;
    case MuLaw:
        if (bits == 8)
            return PA_SAMPLE_ULAW;
        break;
    }
    return std::nullopt;
}

// Reads a RIFF WAVE file with PCM (or float, A-law, mu-law) samples; nullopt for
// anything else. A data chunk that runs past the end of the file is cut to what is there.
std::optional<WaveClip> readWave(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > MaxWaveBytes)
        return std::nullopt;
    const QByteArray bytes = file.readAll();
    const char *data = bytes.constData();
    const qint64 size = bytes.size();
    // The header is 12 bytes: the RIFF mark, a length and the WAVE mark. The length is not used;
    // the real file size bounds the reading.
    if (size < 12 || !bytes.startsWith("RIFF") || bytes.mid(8, 4) != "WAVE")
        return std::nullopt;

    WaveClip clip;
    bool haveFormat = false;
    quint16 blockAlign = 0;
    // Each chunk starts with a four-byte name and a four-byte length, and the loop condition keeps
    // both inside the file. Chunks other than the two handled below are stepped over.
    for (qint64 at = 12; at + 8 <= size;) {
        const QByteArray id = bytes.mid(at, 4);
        const qint64 chunkSize = le32(data + at + 4);
        const qint64 body = at + 8;
        // A chunk that claims 10000 bytes with 6000 left in the file counts as 6000. The checks
        // below use this figure, so they never read past the end.
        const qint64 available = std::min(chunkSize, size - body);
        if (id == "fmt ") {
            // The fields read below reach up to byte 15 of the chunk.
            if (available < 16)
                return std::nullopt;
            quint16 format = le16(data + body);
            const quint16 channels = le16(data + body + 2);
            const quint32 rate = le32(data + body + 4);
            blockAlign = le16(data + body + 12);
            const quint16 bits = le16(data + body + 14);
            constexpr quint16 Extensible = 0xFFFE;
            if (format == Extensible) {
                // The extensible form is 40 bytes long, with the sub-format at byte 24.
                if (available < 40)
                    return std::nullopt;
                format = le16(data + body + 24); // the sub-format GUID starts with the format code
            }
            const auto sf = sampleFormat(format, bits);
            if (!sf)
                return std::nullopt;
            clip.spec.format = *sf;
            // Clamped before narrowing, as 258 channels would otherwise wrap round to 2. The range
            // test below uses the full value.
            clip.spec.channels = static_cast<uint8_t>(std::min<quint16>(channels, 255));
            clip.spec.rate = rate;
            // The frame size is computed only for a valid spec, hence the order of the tests.
            // 16-bit stereo must state a block of 4 bytes. A match also proves blockAlign is not
            // zero, which the remainder taken for the data chunk needs.
            if (channels == 0 || channels > PA_CHANNELS_MAX || !pa_sample_spec_valid(&clip.spec) ||
                blockAlign != pa_frame_size(&clip.spec))
                return std::nullopt;
            haveFormat = true;
        } else if (id == "data") {
            // Samples that come before their format cannot be interpreted.
            if (!haveFormat)
                return std::nullopt;
            // A partial last frame is dropped, since the stream takes whole frames only: 1003
            // bytes of 16-bit stereo become 1000.
            clip.pcm = bytes.mid(body, available - available % blockAlign);
            return clip.pcm.isEmpty() ? std::nullopt : std::optional<WaveClip>(std::move(clip));
        }
        // Chunks are padded to an even length, so one of 5 bytes moves the position on by 6. The
        // claimed length is used here, so a chunk running past the end also ends the loop. The
        // 64-bit position leaves room for the largest 32-bit length.
        at = body + chunkSize + (chunkSize & 1);
    }
    return std::nullopt;
}

struct MainloopFree {
    void operator()(pa_mainloop *m) const { pa_mainloop_free(m); }
};
// Disconnecting ends the session with the server; the unref then gives up the reference held here.
struct ContextFree {
    void operator()(pa_context *c) const
    {
        pa_context_disconnect(c);
        pa_context_unref(c);
    }
};
struct StreamFree {
    void operator()(pa_stream *s) const
    {
        pa_stream_disconnect(s);
        pa_stream_unref(s);
    }
};

// One connection to the server for one clip, driven by a private main loop whose every
// poll is bounded by the deadline.
class Playback {
public:
    // The deadline is a point in time shared by all waits of the playback, so a slow connection
    // leaves less time for the later steps.
    explicit Playback(SteadyClock::time_point deadline)
        : m_deadline(deadline)
    {
    }

    // Connects, opens a stream, writes the samples and drains, each step waiting for the one
    // before. On a failure it just returns, and the members' deleters release whatever was
    // created.
    bool play(const WaveClip &clip)
    {
        m_loop.reset(pa_mainloop_new());
        if (!m_loop)
            return false;
        m_context.reset(pa_context_new(pa_mainloop_get_api(m_loop.get()), "PowerBall Zentrope"));
        // With autospawn off, a machine where no sound server is running gets no sound instead of
        // a newly started server.
        if (!m_context || pa_context_connect(m_context.get(), nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0)
            return false;
        // The connect call only begins the connection. A stream may be created only once the
        // context is ready.
        if (!waitFor([this] { return contextReady(); }))
            return false;

        m_stream.reset(pa_stream_new(m_context.get(), "ballpop", &clip.spec, nullptr));
        if (!m_stream ||
            pa_stream_connect_playback(m_stream.get(), nullptr, nullptr, PA_STREAM_NOFLAGS, nullptr, nullptr) < 0)
            return false;
        if (!waitFor([this] { return streamReady(); }))
            return false;

        const char *pcm = clip.pcm.constData();
        const size_t total = static_cast<size_t>(clip.pcm.size());
        for (size_t written = 0; written < total;) {
            if (!waitFor([this] { return streamWritable(); }))
                return false;
            // The wait guarantees room for at least one byte, so each pass advances. A clip larger
            // than the server's buffer goes out in several pieces.
            const size_t n = std::min(pa_stream_writable_size(m_stream.get()), total - written);
            // Without a free callback PulseAudio copies the data, so the clip keeps ownership of
            // its samples.
            if (pa_stream_write(m_stream.get(), pcm + written, n, nullptr, 0, PA_SEEK_RELATIVE) < 0)
                return false;
            written += n;
        }

        // Draining starts a clip shorter than the prebuffer and returns once it has played.
        bool drained = false;
        pa_operation *op = pa_stream_drain(
            m_stream.get(), [](pa_stream *, int, void *done) { *static_cast<bool *>(done) = true; }, &drained);
        if (!op)
            return false;
        const bool ok = waitFor([&] {
            // An operation that is no longer running ends the wait too, so the playback does not
            // depend on the callback alone.
            if (drained || pa_operation_get_state(op) != PA_OPERATION_RUNNING)
                return std::optional<bool>(true);
            return streamFailed() ? std::optional<bool>(false) : std::nullopt;
        });
        // Released after a failed wait as well, which is why the result is held in ok first.
        pa_operation_unref(op);
        return ok;
    }

private:
    // Runs the loop until done() gives an answer or the deadline passes (false).
    template <class Done> bool waitFor(Done done)
    {
        for (;;) {
            // The condition is asked before the clock, so a state already reached counts even when
            // the time is up.
            if (const std::optional<bool> answer = done())
                return *answer;
            const auto left =
                std::chrono::duration_cast<std::chrono::microseconds>(m_deadline - SteadyClock::now()).count();
            if (left <= 0)
                return false;
            // One turn of the loop. Server replies are handled in here, so the next pass can get a
            // new answer from done().
            if (pa_mainloop_prepare(m_loop.get(), static_cast<int>(left)) < 0 || pa_mainloop_poll(m_loop.get()) < 0 ||
                pa_mainloop_dispatch(m_loop.get()) < 0)
                return false;
        }
    }

    // The answers waitFor() expects: true when ready, false when the state can no longer be
    // reached, nullopt to keep waiting.
    std::optional<bool> contextReady() const
    {
        switch (pa_context_get_state(m_context.get())) {
        case PA_CONTEXT_READY:
            return true;
        case PA_CONTEXT_FAILED:
        case PA_CONTEXT_TERMINATED:
            return false;
        default:
            return std::nullopt;
        }
    }
    // The context is checked too, because a stream cannot go on once its connection is lost.
    bool streamFailed() const
    {
        const pa_stream_state_t s = pa_stream_get_state(m_stream.get());
        return s == PA_STREAM_FAILED || s == PA_STREAM_TERMINATED ||
               !PA_CONTEXT_IS_GOOD(pa_context_get_state(m_context.get()));
    }
    std::optional<bool> streamReady() const
    {
        if (streamFailed())
            return false;
        if (pa_stream_get_state(m_stream.get()) == PA_STREAM_READY)
            return true;
        return std::nullopt;
    }
    std::optional<bool> streamWritable() const
    {
        if (streamFailed())
            return false;
        const size_t n = pa_stream_writable_size(m_stream.get());
        // PulseAudio reports an error as -1 in an unsigned type, a huge number, so this has to be
        // ruled out before the test for n > 0.
        if (n == static_cast<size_t>(-1))
            return false;
        if (n > 0)
            return true;
        return std::nullopt;
    }

    SteadyClock::time_point m_deadline;
    // Declared so that the stream goes first, then the context, then the loop.
    std::unique_ptr<pa_mainloop, MainloopFree> m_loop;
    std::unique_ptr<pa_context, ContextFree> m_context;
    std::unique_ptr<pa_stream, StreamFree> m_stream;
};

} // namespace

// Tries the current directory first, then the program's files. The result is empty when there is
// no such file.
QString PulseSoundPlayer::locate(const QString &fileName, const QString &programDir)
{
    if (fileName.isEmpty())
        return {};
    const QFileInfo here(QDir::current(), fileName);
    // An absolute name ignores the current directory here, and a directory of that name does not
    // count as a file.
    if (here.isFile())
        return here.absoluteFilePath();
    // An absolute name means that one place, so it is not searched for elsewhere.
    if (QFileInfo(fileName).isAbsolute())
        return {};
    return findProgramFile(fileName, programDir);
}

void PulseSoundPlayer::playSync(const QString &fileName)
{
    // Qt knows the program's directory only while an application object exists.
    const QString programDir = QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QString();
    const QString path = locate(fileName, programDir);
    if (path.isEmpty())
        return;
    const std::optional<WaveClip> clip = readWave(path);
    if (!clip)
        return;
    // The playing time follows from size and format: 88200 bytes of 16-bit mono at 44100 Hz last
    // one second. The margin added below has to cover connecting and draining as well.
    const auto duration =
        std::chrono::microseconds(pa_bytes_to_usec(static_cast<uint64_t>(clip->pcm.size()), &clip->spec));
    Playback playback(SteadyClock::now() + duration + std::chrono::milliseconds(MarginMs));
    // The result is dropped on purpose: a missing sound must not disturb the caller.
    playback.play(*clip);
}

} // namespace pbz
