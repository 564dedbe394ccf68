#pragma once

#include "commands/MainWindowHost.h"
#include "stats/PBMain.h"

#include <QObject>
#include <QString>
#include <span>

namespace pbz {

// Quick Pick and Super Pick on the main window, with the ball-by-ball reveal and the
// guard that disables the window's commands while a pick runs. A pick shown in full is
// kept (MainWindowHost::keepPick). A pick lets window events
// through before each sound and during each half-second pause, so other handlers can
// run inside it; when the window is being closed meanwhile, the pick stops at once.
class PickControl : public QObject {
    Q_OBJECT
public:
    static constexpr const char *SoundFile = "ballpop.wav";
    static constexpr int PauseMs = 500;

    // Works on `window`, which connects its QuickPick and SuperPick buttons to the handlers.
    PickControl(MainWindowHost &window, QObject *parent);

    void QuickPick_Click();
    void SuperPick_Click();

    // Notes the simulator's button states, disables the seven commands a pick guards,
    // hides the ball row, empties both lists and sets the three captions. During a
    // simulation run the progress caption gets " (Paused)" and events are let through once.
    SavedSimCommands BeginPick(const QString &title, const QString &listTitle, const QString &modeText);
    // Enables the pick and view commands; the simulator's buttons end as they began.
    void EndPick(const SavedSimCommands &saved);
    void HideBallRow();
    // Shows one ball and plays its sound; a white ball (positions 0 to 4) is followed by
    // the half-second pause, the Powerball (5) by none.
    void RevealBall(int position, const QString &numberText);
    // Plays a wave file to its end; every failure is silent.
    void PlaySoundFile(const QString &fileName);
    // Appends a number's row to one of the lists: the number, its count
    // and its last date as plain date text (no "Never": a never-drawn number shows the
    // zero date's text).
    void AddPickRow(BallList list, int number, std::span<const NumberTally> tallies);

private:
    void pause();

    MainWindowHost &m_window;
};

} // namespace pbz
