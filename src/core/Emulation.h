#pragma once
// The single top object, reachable everywhere as theEmulation: the master clock
// and time, the registries of objects, active devices and running machines, the
// scheduler and the frame step, the emulation-level objects, the host commands
// and the command line.
#include <cstdint>
#include <string>
#include <vector>

#include "core/EmuCommand.h"
#include "core/ParentObject.h"
#include "host/HostKey.h"

class IActive;
class Platform;
class Cpu;
class EmuWindow;
class EmuConfig;
class SoundMixer;
class WavReader;

class Emulation : public ParentObject {
public:
    Emulation(int argc, char** argv);
    ~Emulation() override;

    // Registries.
    void addObject(EmuObject* object);
    void removeObject(EmuObject* object);
    EmuObject* findObject(const std::string& objectName) const;
    void registerActiveDevice(IActive* device);
    void unregisterActiveDevice(IActive* device);
    const std::vector<IActive*>& getActiveDevices() const { return activeDevices; }
    void addChild(EmuObject* child) override;

    // Time.
    void setFrequency(int64_t hz) override;
    int64_t getFrequency() const { return frequency; }
    uint64_t getCurClock() const { return curClock; }
    // The time the running scheduler runs to; 0 outside runTicks. A device
    // whose steps touch no other device may take several steps in one while
    // the scheduler would have picked it for each (a processor running ahead
    // through plain memory); it keeps the current time with advanceCurClock.
    uint64_t getRunTarget() const { return runTarget; }
    void advanceCurClock(uint64_t clock) { curClock = clock; }
    // The earliest time at which the scheduler would pick another device than
    // self: a device registered before self wins a tie, one after it loses.
    uint64_t runAheadLimit(const IActive* self) const;
    // The same leaving out one more device, for a device that moves that one's
    // clock as it runs and so follows its limit apart.
    uint64_t runAheadLimit(const IActive* self, const IActive* leftOut) const;
    // runAheadLimit for the device the scheduler has just picked, as the pick
    // found it: right at the start of its step, before anything moved a clock.
    uint64_t runAheadLimitOfPick(const IActive* self) const
    {
        return self == lastPicked ? pickedLimit : runAheadLimit(self);
    }
    // Whether a is registered before b, so that a wins a tie with b.
    bool registeredBefore(const IActive* a, const IActive* b) const;
    // Whether device, had it a step due at the current time, would have taken
    // it already: it is the device stepping now (the last one picked) or was
    // registered before it, since a tie goes to the earlier registered.
    bool hadTurnAtCurClock(const IActive* device) const;
    void runTicks(uint64_t ticks);
    void runTicksIfNotPaused(uint64_t ticks);
    void setSpeedFactor(int factor);
    int getSpeedFactor() const { return speedFactor; }
    void runFrame();

    // Debugger request: the processor that asked for the debugger, or null.
    void setDebugRequest(Cpu* cpu) { debugRequest = cpu; }
    Cpu* getDebugRequest() const { return debugRequest; }

    bool isPaused() const { return paused; }
    void setPaused(bool on) { paused = on; }

    bool setProperty(const std::string& propertyName, const PropertyValueList& values) override;
    std::string getPropertyValue(const std::string& propertyName) override;

    // Host entry points land here.
    void processKey(EmuWindow* window, HostKey key, bool pressed, unsigned unicodeChar);
    void releaseKeys(EmuWindow* window);
    void handleCommand(EmuWindow* window, EmuCommand cmd);
    void activateWindow(EmuWindow* window);
    void dropFile(EmuWindow* window, const std::string& fileName);
    void raiseActiveWindow();

    // Machines.
    void runPlatform(const std::string& objName);
    void switchPlatform(const std::string& objName);
    void checkPlatformsLoaded();
    void processCmdLine();
    void setSampleRate(int rate);
    const std::vector<Platform*>& getPlatforms() const { return platforms; }
    Platform* getActivePlatform() const { return activePlatform; }

    EmuConfig* getConfig() const { return config; }
    SoundMixer* getSoundMixer() const { return soundMixer; }
    WavReader* getWavReader() const { return wavReader; }
    int getSampleRate() const { return sampleRate; }
    bool getVsync() const { return vsync; }
    int getMaxFps() const { return maxFps; }

    bool isDebug8080MnemoUpperCase() const { return debug8080MnemoUpperCase; }
    bool isDebugZ80MnemoUpperCase() const { return debugZ80MnemoUpperCase; }
    bool isDebugForceZ80Mnemonics() const { return debugForceZ80Mnemonics; }
    bool isDebugSwapF5F9() const { return debugSwapF5F9; }

private:
    void catchUpSound();
    Platform* findPlatformByWindow(EmuWindow* window) const;
    void deletePlatform(Platform* platform);
    void choosePlatform(EmuWindow* window, Platform* platform);
    void reloadPlatform(EmuWindow* window, Platform* platform);

    static constexpr int fastSpeedFactor = 4; // while the fast key is held
    // Output rates a sound device can play. The host's audio thread waits a
    // whole buffer of 2048 samples between requests, and quitting waits for
    // it: at 8000 samples a second that is a quarter of a second.
    static constexpr int minSampleRate = 8000;
    static constexpr int maxSampleRate = 192000;

    // Master time (all in master-clock ticks).
    int64_t frequency = 0;
    uint64_t curClock = 0;
    uint64_t overshoot = 0;
    uint64_t runTarget = 0;
    const IActive* lastPicked = nullptr; // compared only, never called: it may be gone
    uint64_t pickedLimit = 0;            // its run-ahead limit at the pick

    std::vector<IActive*> activeDevices;
    std::vector<EmuObject*> objects;
    std::vector<Platform*> platforms;

    Cpu* debugRequest = nullptr;
    bool paused = false;
    int speedFactor = 1;
    int maxFps = 100;
    uint64_t curHostTime = 0;
    uint64_t prevHostTime = 0;
    bool hostTimeStarted = false; // a counter may read 0, so prevHostTime alone cannot tell

    EmuConfig* config = nullptr;
    SoundMixer* soundMixer = nullptr;
    WavReader* wavReader = nullptr;
    Platform* activePlatform = nullptr;
    bool vsync = true;
    int sampleRate = 48000;
    int argc = 0;
    char** argv = nullptr;
    bool platformFromCmdLine = false;
    bool debug8080MnemoUpperCase = true;
    bool debugZ80MnemoUpperCase = false;
    bool debugForceZ80Mnemonics = false;
    bool debugSwapF5F9 = true;
};

extern Emulation* theEmulation;
