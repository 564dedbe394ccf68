#pragma once

#include "services/Services.h"

#include <QStringList>
#include <QVector>
#include <deque>
#include <functional>

namespace pbz::testing {

// A clock whose today is set by the test and whose monotonic time advances by a fixed
// step on every reading, so waits on it end without real time passing.
class FakeClock : public Clock {
public:
    QDate todayValue{2005, 8, 31};
    QTime timeOfDay{12, 0};
    mutable qint64 nowMs = 0;
    qint64 stepMs = 10;
    mutable int readings = 0;

    QDate today() const override { return todayValue; }
    QDateTime now() const override { return QDateTime(todayValue, timeOfDay); }
    qint64 monotonicMs() const override
    {
        ++readings;
        const qint64 value = nowMs;
        nowMs += stepMs;
        return value;
    }
};

// Records every sound asked for.
class FakeSoundPlayer : public SoundPlayer {
public:
    QStringList played;
    std::function<void()> onPlay; // runs inside playSync, e.g. to record the order of events
    void playSync(const QString &fileName) override
    {
        played << fileName;
        if (onPlay)
            onPlay();
    }
};

// Records every message and answers questions as the test set them (Yes by default).
// A question with choices takes the next of `choices`, or else the next Yes/No answer
// (Yes: the default choice; No: -1).
class FakeMessageBoxes : public MessageBoxes {
public:
    struct Shown {
        QString text;
        bool question = false;
        Icon icon = Icon::None;
        QStringList choices;
        QString details; // what tellWithDetails() put behind "Show Details..."
    };
    QVector<Shown> shown;
    std::deque<bool> answers;
    std::deque<int> choices;
    bool defaultAnswer = true;
    std::function<void(const Shown &)> onShow; // runs while the box would be open

    void tell(QWidget *, const QString &text, Icon icon = Icon::None) override
    {
        shown.push_back({text, false, icon, {}, {}});
        if (onShow)
            onShow(shown.back());
    }
    void tellWithDetails(QWidget *, const QString &text, const QString &details, Icon icon = Icon::None) override
    {
        shown.push_back({text, false, icon, {}, details});
        if (onShow)
            onShow(shown.back());
    }
    bool ask(QWidget *, const QString &text) override
    {
        shown.push_back({text, true, Icon::None, {}, {}});
        if (onShow)
            onShow(shown.back());
        if (answers.empty())
            return defaultAnswer;
        const bool answer = answers.front();
        answers.pop_front();
        return answer;
    }
    int choose(QWidget *, const QString &text, const QStringList &offered, int defaultChoice) override
    {
        shown.push_back({text, true, Icon::None, offered, {}});
        if (onShow)
            onShow(shown.back());
        if (!choices.empty()) {
            const int choice = choices.front();
            choices.pop_front();
            return choice;
        }
        if (answers.empty())
            return defaultAnswer ? defaultChoice : -1;
        const bool answer = answers.front();
        answers.pop_front();
        return answer ? defaultChoice : -1;
    }
    QStringList texts() const
    {
        QStringList out;
        for (const auto &s : shown)
            out << s.text;
        return out;
    }
};

class FakeBrowser : public Browser {
public:
    QVector<QUrl> opened;
    bool succeed = true;
    bool open(const QUrl &url) override
    {
        opened << url;
        return succeed;
    }
};

class FakeFileDialogs : public FileDialogs {
public:
    QStringList nextOpen;
    QString nextSave;
    int opened = 0;         // openFiles calls so far
    QString lastOpenFilter; // the filter of the last one
    QStringList openFiles(QWidget *, const QString &, const QString &filter) override
    {
        ++opened;
        lastOpenFilter = filter;
        return nextOpen;
    }
    QString saveFile(QWidget *, const QString &, const QString &, const QString &) override { return nextSave; }
};

// One set of fakes wired into Services, with a fixed random seed.
struct FakeServices {
    FakeClock clock;
    FakeSoundPlayer sound;
    FakeMessageBoxes messages;
    FakeBrowser browser;
    FakeFileDialogs files;

    Services services(quint64 seed = 12345)
    {
        Services s;
        s.clock = &clock;
        s.sound = &sound;
        s.messages = &messages;
        s.browser = &browser;
        s.files = &files;
        s.randomSeed = seed;
        return s;
    }
};

} // namespace pbz::testing
