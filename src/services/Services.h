#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QtGlobal>
#include <functional>
#include <optional>

class QWidget;

namespace pbz {

// The program's title: every message box carries it as its caption.
inline QString programTitle()
{
    return QStringLiteral("PowerBall Zentrope");
}

// Today's date, the local time of day and a monotonic clock (for pauses; unaffected by
// midnight).
class Clock {
public:
    virtual ~Clock() = default;
    virtual QDate today() const = 0;
    // The local date and time, as a kept pick records it.
    virtual QDateTime now() const = 0;
    virtual qint64 monotonicMs() const = 0;
};

// Plays a wave file to its end. Every failure is silent and costs no more than the
// sound would have.
class SoundPlayer {
public:
    virtual ~SoundPlayer() = default;
    virtual void playSync(const QString &fileName) = 0;
};

// The program's message boxes, captioned with programTitle().
class MessageBoxes {
public:
    enum class Icon { None, Information, Warning };
    virtual ~MessageBoxes() = default;
    // One OK button.
    virtual void tell(QWidget *parent, const QString &text, Icon icon = Icon::None) = 0;
    // One OK button, and details (a long list) that the user can unfold.
    virtual void tellWithDetails(QWidget *parent, const QString &text, const QString &details,
                                 Icon icon = Icon::None) = 0;
    // Yes and No; true on Yes.
    virtual bool ask(QWidget *parent, const QString &text) = 0;
    // The same with No the default button, for a question whose Yes cannot be undone.
    virtual bool askDefaultNo(QWidget *parent, const QString &text) { return ask(parent, text); }
    // One button per choice, `defaultChoice` the default one, and a No button that
    // Escape presses. Returns the index of the choice, or -1 for No.
    virtual int choose(QWidget *parent, const QString &text, const QStringList &choices, int defaultChoice) = 0;
};

// Opens an address or a local file in the user's web browser; false when none started.
// A browser that seemed to start but then opened nothing (the desktop's launcher found no
// browser) calls `failedLater`, when given, once, later, on the caller's thread.
class Browser {
public:
    virtual ~Browser() = default;
    virtual bool open(const QUrl &url, std::function<void()> failedLater) = 0;
    bool open(const QUrl &url) { return open(url, {}); }
};

// File choosers for the commands that read or write a file the user names.
class FileDialogs {
public:
    virtual ~FileDialogs() = default;
    // Empty when cancelled.
    virtual QStringList openFiles(QWidget *parent, const QString &caption, const QString &filter) = 0;
    virtual QString saveFile(QWidget *parent, const QString &caption, const QString &suggested,
                             const QString &filter) = 0;
};

class SummaryPrinter;

// Everything a window needs from the platform, handed in by main() or by a test.
// Pointers are not owned.
struct Services {
    Clock *clock = nullptr;
    SoundPlayer *sound = nullptr;
    MessageBoxes *messages = nullptr;
    Browser *browser = nullptr;
    FileDialogs *files = nullptr;
    SummaryPrinter *printer = nullptr;
    // The seed of the one random generator; unset: seeded from the clock at load.
    std::optional<quint64> randomSeed;
};

} // namespace pbz
