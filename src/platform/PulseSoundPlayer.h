#pragma once

#include "services/Services.h"

namespace pbz {

// Plays PCM wave files synchronously through the desktop's sound server (PulseAudio, or
// PipeWire's PulseAudio service). A bare name is looked up in the working folder, then
// among the program's own files (beside the program file, or where it is installed).
// Every failure (no such file, not a PCM wave, no server, a device that never plays) is
// silent, never starts a server, and every wait is bounded: a play returns at the latest
// when the clip's duration plus MarginMs has passed.
class PulseSoundPlayer : public SoundPlayer {
public:
    static constexpr int MarginMs = 500;

    void playSync(const QString &fileName) override;

    // The file a name stands for: in the working folder, else among the program's files
    // (findProgramFile with programDir); empty when in neither. An absolute name is taken
    // as it is.
    static QString locate(const QString &fileName, const QString &programDir);
};

} // namespace pbz
