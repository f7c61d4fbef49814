// libFuzzer target of the tape player: the input is a tape file, WAV or CSW
// (anything not starting with "RIFF" is read as CSW), played from its header
// to its end, or for three emulated seconds at most, in millisecond steps.
// The last byte also picks the channel a stereo file plays.
#include <cstdint>
#include <string>

#include "core/Emulation.h"
#include "devices/WavReader.h"
#include "devices/WavSoundSource.h"
#include "host/SoundMixer.h"
#include "FuzzScratchDir.h"
#include "support/RecordingHost.h"

namespace {

constexpr int64_t masterHz = 1000000;
constexpr int steps = 3000;
const char* const channels[] = {"left", "right", "mix"};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static FuzzScratchDir scratch;
    const std::string fileName = scratch.write("tape", data, size);

    recordingHost().clear();
    {
        Emulation emulation(0, nullptr);
        emulation.setFrequency(masterHz);
        // The reader is asked directly; the mixer's own samples would only
        // take the time.
        emulation.getSoundMixer()->paused = true;
        WavReader& reader = *emulation.getWavReader();
        if (size > 0)
            reader.setProperty("channel", PropertyValueList(channels[data[size - 1] % 3]));
        if (reader.openFile(fileName, nullptr)) {
            for (int i = 1; i <= steps && reader.isPlaying(); ++i) {
                emulation.advanceCurClock(static_cast<uint64_t>(i) * masterHz / 1000);
                reader.getSoundSource()->sampleValue();
                reader.getPropertyValue("position");
            }
            if (reader.isPlaying())
                reader.openOrStop();
        }
    }
    recordingHost().clear();
    return 0;
}
