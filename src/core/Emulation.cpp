#include "core/Emulation.h"

#include <algorithm>

#include "core/IActive.h"
#include "core/Platform.h"
#include "host/Pal.h"
#include "host/SoundMixer.h"

Emulation* theEmulation = nullptr;

Emulation::Emulation(int argc, char** argv) : argc(argc), argv(argv)
{
    theEmulation = this;
    setName("emulation");
    addObject(this);

    // Before anything that makes sound: every source joins it when built.
    soundMixer = new SoundMixer;
    soundMixer->setName("soundMixer");
}

Emulation::~Emulation()
{
    for (Platform* platform : platforms)
        delete platform;
    platforms.clear();
    activePlatform = nullptr;

    // Sources still alive after this see no mixer and leave none.
    delete soundMixer;
    soundMixer = nullptr;

    // The objects of the main file; a destructor may delete another object, so
    // each one is checked to be still alive before it is deleted.
    std::vector<EmuObject*> remaining = objects;
    for (EmuObject* object : remaining) {
        if (object == this)
            continue;
        if (std::find(objects.begin(), objects.end(), object) != objects.end())
            delete object;
    }
    objects.clear();
    activeDevices.clear();
    theEmulation = nullptr;
}

// --- Registries -------------------------------------------------------------

void Emulation::addObject(EmuObject* object)
{
    objects.push_back(object);
}

void Emulation::removeObject(EmuObject* object)
{
    std::erase(objects, object);
}

EmuObject* Emulation::findObject(const std::string& objectName) const
{
    for (EmuObject* object : objects)
        if (object->nameRef() == objectName)
            return object;
    return nullptr;
}

void Emulation::registerActiveDevice(IActive* device)
{
    activeDevices.push_back(device);
}

void Emulation::unregisterActiveDevice(IActive* device)
{
    std::erase(activeDevices, device);
}

void Emulation::addChild(EmuObject* child)
{
    // Only machines are kept; the main file's other objects live in the object list.
    if (Platform* platform = dynamic_cast<Platform*>(child))
        platforms.push_back(platform);
}

// --- Time -------------------------------------------------------------------

void Emulation::setFrequency(int64_t hz)
{
    if (hz <= 0)
        return;
    frequency = hz;
    if (soundMixer)
        soundMixer->setFrequency(hz);
}

void Emulation::runTicks(uint64_t ticks)
{
    // After a normal run curClock - overshoot is that run's target, so the
    // targets of consecutive runs advance by exactly the ticks asked for.
    uint64_t target = curClock - overshoot + ticks;
    while (curClock < target) {
        if (debugRequest)
            break;
        // The pick: the unpaused device with the strictly smallest clock, so the
        // earliest registered wins a tie and a parked clock is never taken. The
        // array is re-read every pass: a step may register or delete devices.
        IActive* picked = nullptr;
        uint64_t earliest = IActive::parkedClock;
        IActive* const* devices = activeDevices.data();
        const size_t count = activeDevices.size();
        for (size_t i = 0; i < count; ++i) {
            IActive* device = devices[i];
            if (!device->paused && device->clock < earliest) {
                earliest = device->clock;
                picked = device;
            }
        }
        if (!picked)
            return; // nothing can run: no step, and the overshoot stays as it was

        curClock = earliest;
        // The device may delete itself here; it is not touched afterwards.
        picked->runStep();
    }
    if (debugRequest) {
        // The stop is wanted at this instruction: whatever the last step ran
        // past the target is dropped, not owed to the next run.
        overshoot = 0;
        for (Platform* platform : platforms) {
            if (platform->getCpu() == debugRequest) {
                platform->showDebugger();
                break;
            }
        }
        return;
    }
    overshoot = curClock - target;
}

void Emulation::runTicksIfNotPaused(uint64_t ticks)
{
    if (!paused)
        runTicks(ticks);
}

void Emulation::setSpeedFactor(int factor)
{
    speedFactor = factor;
    // The mixer's interval scales too, so the host still gets its sample rate.
    if (soundMixer)
        soundMixer->setFrequency(frequency * factor);
}

void Emulation::setSampleRate(int rate)
{
    // The host takes a new rate only before the audio device is open.
    if (!palSetSampleRate(rate))
        return;
    sampleRate = rate;
    if (soundMixer)
        soundMixer->setFrequency(frequency);
}

void Emulation::runFrame()
{
    const uint64_t counterFrequency = palCounterFrequency();
    if (!hostTimeStarted) {
        // The first frame counts a sixtieth of a second (plus its own drawing).
        prevHostTime = palCounter() - counterFrequency / 60;
        hostTimeStarted = true;
    }

    for (Platform* platform : platforms)
        platform->draw();

    if (maxFps > 0) {
        int64_t wait = static_cast<int64_t>(prevHostTime + counterFrequency / static_cast<uint64_t>(maxFps) - palCounter());
        if (wait > 0)
            palSleep(static_cast<uint64_t>(wait));
    }

    curHostTime = palCounter();
    // Computed in 64 bits before the cap: a 1 GHz counter wraps 32 bits in 4.3 s.
    uint64_t elapsed = curHostTime - prevHostTime;
    if (elapsed > counterFrequency / 10)
        elapsed = counterFrequency / 10;
    // Taken while paused too, so that no burst of ticks follows a pause.
    prevHostTime = curHostTime;

    if (paused || counterFrequency == 0 || frequency <= 0 || speedFactor <= 0)
        return;
    // The products first and one division last; 128 bits so that a high master
    // frequency times a tenth of a second of a 1 GHz counter cannot wrap.
    unsigned __int128 product = static_cast<unsigned __int128>(frequency) * static_cast<uint64_t>(speedFactor) * elapsed;
    runTicks(static_cast<uint64_t>(product / counterFrequency));
}

// --- Properties, commands and machines ---------------------------------------

bool Emulation::setProperty(const std::string& propertyName, const PropertyValueList& values)
{
    return EmuObject::setProperty(propertyName, values);
}

std::string Emulation::getPropertyValue(const std::string& propertyName)
{
    return EmuObject::getPropertyValue(propertyName);
}

Platform* Emulation::findPlatformByWindow(EmuWindow* window) const
{
    if (!window)
        return nullptr;
    for (Platform* platform : platforms)
        if (platform->getWindow() == window)
            return platform;
    return nullptr;
}

void Emulation::deletePlatform(Platform* platform)
{
    std::erase(platforms, platform);
    if (activePlatform == platform)
        activePlatform = nullptr;
    delete platform;
}

void Emulation::processKey(EmuWindow* window, HostKey key, bool pressed, unsigned unicodeChar) {}
void Emulation::releaseKeys(EmuWindow* window) {}
void Emulation::handleCommand(EmuWindow* window, EmuCommand cmd) {}
void Emulation::activateWindow(EmuWindow* window) {}
void Emulation::dropFile(EmuWindow* window, const std::string& fileName) {}
void Emulation::raiseActiveWindow() {}
void Emulation::runPlatform(const std::string& objName) {}
void Emulation::switchPlatform(const std::string& objName) {}
void Emulation::checkPlatformsLoaded() {}
void Emulation::processCmdLine() {}
