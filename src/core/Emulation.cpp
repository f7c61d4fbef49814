#include "core/Emulation.h"

#include <algorithm>
#include <cctype>
#include <cstdint>

#include "core/ConfigReader.h"
#include "core/EmuConfig.h"
#include "core/IActive.h"
#include "core/LogStream.h"
#include "core/Platform.h"
#include "core/PropertyParsers.h"
#include "core/StopRequest.h"
#include "devices/WavReader.h"
#include "host/EmuWindow.h"
#include "host/Pal.h"
#include "host/SoundMixer.h"

Emulation* theEmulation = nullptr;

namespace {
const char* const noPlatformsMessage =
    "Error: platform configuration files not found!\n"
    "Files kadmi.conf etc. should be placed in the excecutable file directory.";
}

Emulation::Emulation(int argc, char** argv) : argc(argc), argv(argv)
{
    theEmulation = this;
    setName("emulation");
    addObject(this);

    config = new EmuConfig;
    config->setName("config");
    // Before anything that makes sound: every source joins it when built.
    soundMixer = new SoundMixer;
    soundMixer->setName("soundMixer");
    // After the mixer: the tape player's sound source joins it.
    wavReader = new WavReader;
    wavReader->setName("wavReader");

    {
        ConfigReader reader("kadmi.conf", std::string());
        reader.processConfigFile(this);
    }
    // Asked to end while reading: no chooser and no message, just the end.
    if (stopRequested()) {
        palPostQuit();
        return;
    }
    config->refreshConfigWindow();

    if (platforms.empty()) {
        std::string defaultPlatform = palDefaultPlatform();
        if (!defaultPlatform.empty()) {
            runPlatform(defaultPlatform);
        } else if (config->getPlatforms().empty()) {
            palPostQuit();
        } else {
            PlatformEntry chosen;
            bool newWindow = false;
            if (config->choosePlatform(chosen, std::string(), newWindow, true)) {
                addChild(new Platform(chosen.configFile, chosen.objName));
                config->refreshConfigWindow();
            } else {
                palPostQuit();
            }
        }
    }
    // Whatever left no machine running (none declared, the chooser cancelled
    // or absent, every configuration failed) ends here with the message.
    checkPlatformsLoaded();
}

Emulation::~Emulation()
{
    std::vector<Platform*> machines;
    machines.swap(platforms);
    activePlatform = nullptr;
    for (Platform* platform : machines)
        delete platform;

    delete config;
    config = nullptr;
    delete wavReader;
    wavReader = nullptr;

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
    // Restores the target of an outer run: a loader may run the machine from inside a step.
    struct TargetScope { uint64_t& slot; uint64_t saved; ~TargetScope() { slot = saved; } } targetScope{runTarget, runTarget};
    runTarget = target;
    // The mixer's batch ends no later than its first sample at the target
    // (and past the samples due, when a step runs the machine).
    if (soundMixer) {
        soundMixer->catchUp();
        soundMixer->scheduleBatchEnd();
    }
    while (curClock < target) {
        if (debugRequest)
            break;
        // The pick: the unpaused device with the strictly smallest clock, so the
        // earliest registered wins a tie and a parked clock is never taken. The
        // array is re-read every pass: a step may register or delete devices.
        // The same pass finds the picked device's run-ahead limit: a device
        // that takes the pick from another has that one's clock as its limit
        // (every other clock seen is no earlier), one after the pick counts
        // from its clock + 1.
        IActive* picked = nullptr;
        uint64_t earliest = IActive::parkedClock;
        uint64_t limit = IActive::parkedClock;
        IActive* const* devices = activeDevices.data();
        const size_t count = activeDevices.size();
        for (size_t i = 0; i < count; ++i) {
            IActive* device = devices[i];
            if (device->paused)
                continue;
            const uint64_t at = device->clock;
            if (at < earliest) {
                limit = earliest;
                earliest = at;
                picked = device;
            } else if (at != IActive::parkedClock && at + 1 < limit) {
                limit = at + 1;
            }
        }
        if (!picked)
            return; // nothing can run (the mixer neither): no step, and the overshoot stays as it was

        curClock = earliest;
        lastPicked = picked;
        pickedLimit = limit;
        // The device may delete itself here; it is not touched afterwards.
        picked->runStep();
    }
    // Between runs no sample is left pending, whatever stopped the run.
    catchUpSound();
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

void Emulation::catchUpSound()
{
    if (soundMixer)
        soundMixer->catchUp();
}

uint64_t Emulation::runAheadLimit(const IActive* self) const
{
    return runAheadLimit(self, nullptr);
}

uint64_t Emulation::runAheadLimit(const IActive* self, const IActive* leftOut) const
{
    // Without a branch on the order of the clocks, which no predictor guesses.
    uint64_t limit = IActive::parkedClock;
    uint64_t afterSelf = 0;
    for (const IActive* device : activeDevices) {
        const uint64_t clock = device->clock;
        const bool counted = device != self && device != leftOut && !device->paused && clock != IActive::parkedClock;
        const uint64_t at = clock + afterSelf;
        afterSelf |= device == self;
        limit = counted && at < limit ? at : limit;
    }
    return limit;
}

bool Emulation::registeredBefore(const IActive* a, const IActive* b) const
{
    for (const IActive* device : activeDevices) {
        if (device == a)
            return device != b;
        if (device == b)
            return false;
    }
    return false;
}

bool Emulation::hadTurnAtCurClock(const IActive* device) const
{
    return lastPicked && (device == lastPicked || registeredBefore(device, lastPicked));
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

// --- Properties ---------------------------------------------------------------

bool Emulation::setProperty(const std::string& propertyName, const PropertyValueList& values)
{
    if (EmuObject::setProperty(propertyName, values))
        return true;
    const PropertyValue& value = values[0];
    if (propertyName == "maxFps") {
        if (!parseIntInRange(value, 0, INT32_MAX, maxFps))
            return false;
        palSetMaxFps(maxFps);
        return true;
    }
    if (propertyName == "vsync") {
        if (!parseYesNo(value, vsync))
            return false;
        palSetVsync(vsync);
        return true;
    }
    if (propertyName == "sampleRate") {
        int rate = 0;
        if (!parseIntInRange(value, minSampleRate, maxSampleRate, rate))
            return false;
        setSampleRate(rate);
        return true;
    }
    if (propertyName == "volume") {
        if (!value.isInt())
            return false;
        // Accepted whatever the mixer makes of it: it ignores steps outside 1 to 5.
        if (value.asInt() >= INT32_MIN && value.asInt() <= INT32_MAX)
            soundMixer->setVolume(static_cast<int>(value.asInt()));
        return true;
    }
    if (propertyName == "runPlatform") {
        if (!platformFromCmdLine)
            runPlatform(value.asString());
        return true;
    }
    if (propertyName == "processCmdLine") {
        processCmdLine();
        return true;
    }
    if (propertyName == "debug8080MnemoUpperCase")
        return parseYesNo(value, debug8080MnemoUpperCase);
    if (propertyName == "debugZ80MnemoUpperCase")
        return parseYesNo(value, debugZ80MnemoUpperCase);
    if (propertyName == "debugForceZ80Mnemonics")
        return parseYesNo(value, debugForceZ80Mnemonics);
    if (propertyName == "debugSwapF5F9")
        return parseYesNo(value, debugSwapF5F9);
    return false;
}

std::string Emulation::getPropertyValue(const std::string& propertyName)
{
    if (propertyName == "volume")
        return std::to_string(soundMixer->getVolume());
    if (propertyName == "debug8080MnemoUpperCase")
        return yesNo(debug8080MnemoUpperCase);
    if (propertyName == "debugZ80MnemoUpperCase")
        return yesNo(debugZ80MnemoUpperCase);
    if (propertyName == "debugForceZ80Mnemonics")
        return yesNo(debugForceZ80Mnemonics);
    if (propertyName == "debugSwapF5F9")
        return yesNo(debugSwapF5F9);
    return EmuObject::getPropertyValue(propertyName);
}

// --- Machines -------------------------------------------------------------------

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
    // A stopped machine's request would otherwise hold every other machine
    // still for good once its processor is gone.
    if (debugRequest && debugRequest == platform->getCpu())
        debugRequest = nullptr;
    delete platform;
}

void Emulation::runPlatform(const std::string& objName)
{
    const PlatformEntry* entry = config->findPlatform(objName);
    if (!entry)
        return;
    // The entry's file name is copied: the machine's file may declare machines.
    std::string configFile = entry->configFile;
    addChild(new Platform(configFile, objName));
}

void Emulation::switchPlatform(const std::string& objName)
{
    while (!platforms.empty())
        deletePlatform(platforms.front());
    runPlatform(objName);
}

void Emulation::checkPlatformsLoaded()
{
    std::vector<Platform*> failed;
    for (Platform* platform : platforms)
        if (!platform->getWindow())
            failed.push_back(platform);
    for (Platform* platform : failed)
        deletePlatform(platform);
    if (platforms.empty()) {
        palShowError(noPlatformsMessage);
        palPostQuit();
    }
}

namespace {
// "-rk86, -apogey": what a user may put on the command line to choose a machine.
std::string machineOptionList(const std::vector<PlatformEntry>& entries)
{
    std::string list;
    for (const PlatformEntry& entry : entries)
        list += (list.empty() ? "-" : ", -") + entry.cmdLineOption;
    return list.empty() ? std::string("none") : list;
}

bool isMachineOption(const std::vector<PlatformEntry>& entries, const std::string& arg)
{
    return std::any_of(entries.begin(), entries.end(),
                       [&](const PlatformEntry& entry) { return arg == "-" + entry.cmdLineOption; });
}
} // namespace

void Emulation::processCmdLine()
{
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i)
        if (argv && argv[i])
            args.emplace_back(argv[i]);
    const std::vector<PlatformEntry>& entries = config->getPlatforms();

    bool loadOnly = std::find(args.begin(), args.end(), "-l") != args.end();
    std::string fileName;
    for (const std::string& arg : args) {
        if (arg.empty() || arg[0] != '-') {
            fileName = arg;
            break;
        }
    }
    // A mistyped option would otherwise only show as the wrong machine.
    for (const std::string& arg : args)
        if (!arg.empty() && arg[0] == '-' && arg != "-l" && !isMachineOption(entries, arg))
            logStream << "Command line: unknown option \"" + arg + "\" (machine options: " +
                             machineOptionList(entries) + "; -l loads a file without running it)\n";

    // With several machine options the earliest declared wins, unless a later
    // entry's option is the very first argument.
    std::string machine;
    for (const PlatformEntry& entry : entries) {
        std::string option = "-" + entry.cmdLineOption;
        size_t compared = machine.empty() ? args.size() : std::min<size_t>(1, args.size());
        for (size_t i = 0; i < compared; ++i) {
            if (args[i] == option) {
                machine = entry.objName;
                break;
            }
        }
    }

    if (machine.empty()) {
        size_t dot = fileName.rfind('.');
        if (dot != std::string::npos && dot + 1 < fileName.size()) {
            std::string extension = fileName.substr(dot + 1);
            std::transform(extension.begin(), extension.end(), extension.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
            auto it = config->getExtensions().find(extension);
            if (it != config->getExtensions().end())
                machine = it->second;
        }
    }

    if (!machine.empty()) {
        runPlatform(machine);
        platformFromCmdLine = true;
    }
    if (fileName.empty())
        return;
    if (!platforms.empty())
        platforms.front()->loadFile(fileName, !loadOnly);
    else if (machine.empty())
        logStream << "Command line: no machine takes the file \"" + fileName +
                         "\" by its extension; it is not loaded (name the machine with one of its options: " +
                         machineOptionList(entries) + ")\n";
}

// --- Host events and commands -----------------------------------------------------

void Emulation::processKey(EmuWindow* window, HostKey key, bool pressed, unsigned unicodeChar)
{
    if (Platform* platform = findPlatformByWindow(window))
        platform->processKey(key, pressed, unicodeChar);
    else if (window && key != HK_NONE)
        window->processKey(key, pressed);
}

void Emulation::releaseKeys(EmuWindow* window)
{
    if (Platform* platform = findPlatformByWindow(window))
        platform->resetKeys();
}

void Emulation::activateWindow(EmuWindow* window)
{
    if (!window)
        return;
    window->setFocused(true);
    if (Platform* platform = findPlatformByWindow(window))
        activePlatform = platform;
}

void Emulation::dropFile(EmuWindow* window, const std::string& fileName)
{
    if (Platform* platform = findPlatformByWindow(window))
        platform->loadFile(fileName);
}

void Emulation::raiseActiveWindow()
{
    if (activePlatform && activePlatform->getWindow())
        activePlatform->getWindow()->raise();
}

void Emulation::handleCommand(EmuWindow* window, EmuCommand cmd)
{
    Platform* platform = findPlatformByWindow(window);
    switch (cmd) {
    case CMD_CLOSE_WINDOW:
        if (platform) {
            deletePlatform(platform);
            if (platforms.empty())
                palPostQuit();
        } else if (window) {
            window->closeRequest();
        }
        return;
    case CMD_SETTINGS:
        config->showConfigWindow(EmuConfig::helpTabId);
        return;
    case CMD_OPEN_TAPE:
        wavReader->openOrStop();
        return;
    case CMD_CHOOSE_PLATFORM:
        choosePlatform(window, platform);
        return;
    case CMD_RELOAD_PLATFORM:
        reloadPlatform(window, platform);
        return;
    case CMD_PLATFORM_SETTINGS:
        config->showConfigWindow(platform ? platform->getConfigTabId() : 0);
        return;
    case CMD_QUIT:
        palPostQuit();
        return;
    case CMD_FAST_ON:
        setSpeedFactor(fastSpeedFactor);
        return;
    case CMD_FAST_OFF:
        setSpeedFactor(1);
        return;
    case CMD_TOGGLE_PAUSE:
        paused = !paused;
        return;
    case CMD_PAUSE:
        paused = true;
        return;
    case CMD_RESUME:
        paused = false;
        return;
    case CMD_TOGGLE_MUTE:
        soundMixer->toggleMute();
        return;
    case CMD_DEBUG:
        // The debugger must see the machine run into its stop.
        paused = false;
        break;
    default:
        break;
    }
    if (window)
        window->handleCommand(cmd);
    if (platform)
        platform->handleCommand(cmd);
}

void Emulation::choosePlatform(EmuWindow* window, Platform* platform)
{
    Platform* current = platform ? platform : activePlatform;
    PlatformEntry chosen;
    bool newWindow = false;
    std::string currentName = current ? current->getRequestedName() : std::string();
    // The host window is not used by either chooser.
    if (!config->choosePlatform(chosen, currentName, newWindow, false))
        return;
    if (!newWindow && current)
        deletePlatform(current);
    addChild(new Platform(chosen.configFile, chosen.objName));
    checkPlatformsLoaded();
}

void Emulation::reloadPlatform(EmuWindow* window, Platform* platform)
{
    if (!platform)
        return;
    std::string name = platform->getRequestedName();
    if (!palShouldReloadPlatform(name, window))
        return;
    deletePlatform(platform);
    if (const PlatformEntry* entry = config->findPlatform(name)) {
        std::string configFile = entry->configFile;
        addChild(new Platform(configFile, name));
        checkPlatformsLoaded();
    }
}
