/*
 * Builds a complete emulation object from a command line and an empty program directory, then
 * checks which machines it starts, what it reports and when it asks to quit. Most tests construct
 * the emulation first, declare machines in its configuration afterwards, and then trigger the
 * behaviour under test through a property, a command or a direct call. Results are read back from
 * the emulation, from a shared recording host that collects errors, log pieces and calls, and from
 * SDL's event queue. The recorder and the queue keep what construction left in them, so tests
 * empty them before checking a later step.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <memory>

#include "core/EmuConfig.h"
#include "core/Emulation.h"
#include "core/Platform.h"
#include "core/StopRequest.h"
#include "host/SoundMixer.h"
#include "ScratchDir.h"
#include "support/CommandLine.h"
#include "support/PropertyValues.h"
#include "support/RecordingHost.h"
#include "support/TakeQuitRequests.h"

namespace {

// Tests compare this with the recorded error character for character, so it has to change together
// with the text the program shows.
const char* const noMachinesMessage =
    "Error: platform configuration files not found!\n"
    "Files kadmi.conf etc. should be placed in the excecutable file directory.";

// The emulation is built the way the program entry builds it: from a command
// line, in a program directory of its own (with no "kadmi.conf" unless the
// test writes one), with SDL's event queue up so that quit requests can be seen.
class EmulationTest : public testing::Test {
protected:
    // A fatal failure here makes googletest skip the test body, so no test runs without an event
    // queue.
    void SetUp() override { ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0); }
    void TearDown() override
    {
        // Fixture members would otherwise be destroyed only after TearDown, when the event
        // subsystem has already been shut down.
        emulation.reset();
        SDL_QuitSubSystem(SDL_INIT_EVENTS);
    }

    // Replaces the emulation with a new one. The argument holder is a member because the emulation
    // is given its argc and argv and must not outlive them. The recorder is cleared before
    // construction, so errors and calls found afterwards include those made by the constructor.
    void start(std::vector<std::string> arguments = {})
    {
        commandLine = std::make_unique<CommandLine>(std::move(arguments));
        recordingHost().clear();
        emulation = std::make_unique<Emulation>(commandLine->argc(), commandLine->argv());
    }

    // Needs start() first, as the entry goes into the live emulation's configuration. The .conf
    // path is only named, not created, so a machine started from it gets no window. The order of
    // calls matters: it decides which machine wins when several options are given.
    void declare(const char* caption, const char* objName, const char* option)
    {
        emulation->getConfig()->addPlatform(caption, dir.file(std::string(objName) + ".conf"), objName, option);
    }

    std::vector<std::string> platformNames() const
    {
        std::vector<std::string> names;
        for (Platform* platform : emulation->getPlatforms())
            names.push_back(platform->getName());
        return names;
    }

    // Members are destroyed in reverse order, so the directory and the argument strings outlast
    // the emulation that uses them.
    ScratchDir dir;
    std::unique_ptr<CommandLine> commandLine;
    std::unique_ptr<Emulation> emulation;
};

TEST_F(EmulationTest, WithoutMachinesItShowsTheErrorAndQuits)
{
    start();
    ASSERT_EQ(recordingHost().errors.size(), 1u);
    EXPECT_EQ(recordingHost().errors[0], noMachinesMessage);
    EXPECT_TRUE(takeQuitRequests());
    EXPECT_TRUE(emulation->getPlatforms().empty());
    EXPECT_EQ(emulation->findObject("config"), emulation->getConfig());
    EXPECT_EQ(emulation->findObject("emulation"), emulation.get());
}

TEST_F(EmulationTest, AStopDuringTheMainFileEndsWithoutChooserOrMessage)
{
    dir.write("kadmi.conf", "config.addPlatform = Alpha, alpha.conf, alpha, a\nemulation.runPlatform = alpha\n");
    // The request must precede start(), since the main file is read during construction.
    requestStop(); // as SIGTERM would, while the file is read
    start();
    // The request is made before the emulation exists and is not tied to it, so it is cleared here
    // to keep it from reaching later tests.
    clearStopRequest();
    EXPECT_TRUE(recordingHost().errors.empty());
    for (const std::string& call : recordingHost().calls)
        EXPECT_EQ(call.find("palChoosePlatform"), std::string::npos) << call;
    EXPECT_TRUE(emulation->getConfig()->getPlatforms().empty()) << "nothing was read";
    EXPECT_TRUE(emulation->getPlatforms().empty());
    EXPECT_TRUE(takeQuitRequests());
}

// All cases run in order against one emulation, so a refused value must also leave the last
// accepted one in place.
TEST_F(EmulationTest, PropertiesReadBackAndRefuseBadValues)
{
    start();
    const struct {
        const char* property;
        const char* value;
        bool accepted;
    } cases[] = {
        {"maxFps", "0", true},        {"maxFps", "60", true},       {"maxFps", "fast", false},
        {"maxFps", "-1", false},      {"vsync", "no", true},        {"vsync", "off", false},
        {"sampleRate", "44100", true}, {"sampleRate", "high", false}, {"sampleRate", "0", false},
        // Outside what an audio device plays: 1 would make quitting wait half an hour
        // for the audio thread, INT32_MAX overflows the mixer's remainder.
        {"sampleRate", "1", false},   {"sampleRate", "7999", false}, {"sampleRate", "192001", false},
        {"sampleRate", "2147483647", false},
        // A master clock whose dividers and products no longer fit.
        {"frequency", "9223372036854775807", false}, {"frequency", "1000000001", false},
        {"volume", "3", true},        {"volume", "loud", false},    {"debugSwapF5F9", "maybe", false},
        {"processCmdLine", "", true}, {"runPlatform", "unknown", true}, {"noSuchProperty", "1", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(emulation->setProperty(c.property, valueList({c.value})), c.accepted) << c.property << " = " << c.value;
    // maxFps took 0, then 60, and refused "fast" and "-1", so 60 remains. In the same way 44100
    // outlives the six sample rates refused after it.
    EXPECT_EQ(emulation->getMaxFps(), 60);
    EXPECT_FALSE(emulation->getVsync());
    EXPECT_EQ(emulation->getSampleRate(), 44100);
    // The mixer's volume, also after a step it ignores.
    EXPECT_EQ(emulation->getPropertyValue("volume"), "3");
    // The return value says that the property and its value were understood, not that anything
    // changed: 9 is accepted here, yet the volume stays 3.
    EXPECT_TRUE(emulation->setProperty("volume", valueList({"9"})));
    EXPECT_EQ(emulation->getPropertyValue("volume"), "3");

    const struct {
        const char* property;
        const char* initial;
    } flags[] = {
        {"debug8080MnemoUpperCase", "yes"},
        {"debugZ80MnemoUpperCase", "no"},
        {"debugForceZ80Mnemonics", "no"},
        {"debugSwapF5F9", "yes"},
    };
    for (const auto& flag : flags) {
        EXPECT_EQ(emulation->getPropertyValue(flag.property), flag.initial) << flag.property;
        // Each flag is set to the opposite of its initial value, so the write is visible whichever
        // way the flag started. The getters below therefore expect the inverse of the table.
        const char* other = std::string(flag.initial) == "yes" ? "no" : "yes";
        EXPECT_TRUE(emulation->setProperty(flag.property, valueList({other})));
        EXPECT_EQ(emulation->getPropertyValue(flag.property), other) << flag.property;
    }
    EXPECT_FALSE(emulation->isDebug8080MnemoUpperCase());
    EXPECT_TRUE(emulation->isDebugZ80MnemoUpperCase());
    EXPECT_TRUE(emulation->isDebugForceZ80Mnemonics());
    EXPECT_FALSE(emulation->isDebugSwapF5F9());
    // Not every property that can be set can be read as text: maxFps gives an empty string
    // although its getter returns 60.
    EXPECT_EQ(emulation->getPropertyValue("maxFps"), "");
}

TEST_F(EmulationTest, RunPlatformStartsOnlyDeclaredMachinesUnderUniqueNames)
{
    start();
    declare("Alpha", "alpha", "a");
    emulation->runPlatform("nobody");
    EXPECT_TRUE(emulation->getPlatforms().empty());
    // Setting the property starts a machine just as the direct call does, so it takes the plain
    // name and the two calls after it get the suffixes $1 and $2.
    emulation->setProperty("runPlatform", valueList({"alpha"}));
    emulation->runPlatform("alpha");
    emulation->runPlatform("alpha");
    std::vector<std::string> expected{"alpha", "alpha$1", "alpha$2"};
    EXPECT_EQ(platformNames(), expected);
    for (Platform* platform : emulation->getPlatforms())
        EXPECT_EQ(platform->getRequestedName(), "alpha");

    // A machine whose file built no window is dropped; with none left the
    // program reports it and quits.
    takeQuitRequests();
    // start() found no machines, so it already recorded this same error and posted a quit request.
    // Without dropping both, the error list would hold two entries and the quit check could pass
    // on the old request.
    recordingHost().errors.clear();
    emulation->checkPlatformsLoaded();
    EXPECT_TRUE(emulation->getPlatforms().empty());
    EXPECT_EQ(recordingHost().errors, std::vector<std::string>{noMachinesMessage});
    EXPECT_TRUE(takeQuitRequests());
}

TEST_F(EmulationTest, SwitchPlatformReplacesEveryMachine)
{
    start();
    declare("Alpha", "alpha", "a");
    declare("Beta", "beta", "b");
    emulation->runPlatform("alpha");
    emulation->runPlatform("alpha");
    emulation->switchPlatform("beta");
    EXPECT_EQ(platformNames(), std::vector<std::string>{"beta"});
    // Replaced machines must also disappear from lookup by name, not just from the platform list.
    EXPECT_EQ(emulation->findObject("alpha"), nullptr);
}

// One command line and its expected outcome. The default for the last member lets cases that
// expect no report leave it out; where reports are expected, their order counts.
struct CommandLineCase {
    std::vector<std::string> arguments;
    const char* machine;                  // "" when none starts
    std::vector<std::string> reported{}; // the lines logged about what was not understood
};

// From here on the name CommandLine means this fixture. The holder with argc() and argv() that
// EmulationTest stores was resolved before this declaration.
class CommandLine : public EmulationTest, public testing::WithParamInterface<CommandLineCase> {};

TEST_P(CommandLine, ChoosesTheMachine)
{
    start(GetParam().arguments);
    declare("Alpha", "alpha", "a");
    declare("Beta", "beta", "b");
    declare("Gamma", "gamma", "g");
    emulation->getConfig()->addExtension("alf", "alpha");
    emulation->getConfig()->addExtension("bet", "beta");
    emulation->getConfig()->addExtension("GAM", "gamma"); // never matches: the lookup is lower case
    // Drops what construction logged before any machine was declared, so only the explicit pass
    // below is judged.
    recordingHost().clear();
    emulation->processCmdLine();

    // Each message one piece, one line, naming the options there are.
    for (const std::string& piece : recordingHost().logPieces) {
        // The first newline has to be the last character, which rules out both a missing line end
        // and a second line in the piece.
        EXPECT_EQ(piece.find('\n'), piece.size() - 1) << piece;
        EXPECT_NE(piece.find("-a, -b, -g"), std::string::npos) << piece;
    }
    // Only pieces that begin with the prefix count, and each is cut at " (", which leaves the
    // wording of the bracketed remainder out of the comparison.
    std::vector<std::string> reported;
    for (const std::string& piece : recordingHost().logPieces)
        if (piece.find("Command line: ") == 0)
            reported.push_back(piece.substr(0, piece.find(" (")));
    EXPECT_EQ(reported, GetParam().reported);

    std::string machine = GetParam().machine;
    if (machine.empty()) {
        EXPECT_TRUE(emulation->getPlatforms().empty());
        // The check below does not apply without a command line choice, because the property may
        // then start a machine.
        return;
    }
    EXPECT_EQ(platformNames(), std::vector<std::string>{machine});
    // The main file's own choice comes second to the command line's.
    emulation->setProperty("runPlatform", valueList({"gamma"}));
    // This also holds when the command line chose gamma itself: a second start would appear as
    // "gamma$1" and lengthen the list.
    EXPECT_EQ(platformNames(), std::vector<std::string>{machine});
}

// Machine options are matched in declaration order a, b, g, so "-x -g -b" reaches beta before
// gamma. "-l" is accepted without a report although it selects no machine. In "dir.v2/game.Bet"
// the extension follows the last dot and is lowered to "bet", while "game.gam" finds nothing
// because its entry was registered as "GAM".
INSTANTIATE_TEST_SUITE_P(
    Rules, CommandLine,
    testing::Values(
        CommandLineCase{{}, ""},
        CommandLineCase{{"-b"}, "beta"},
        CommandLineCase{{"game.rk", "-b"}, "beta"},
        CommandLineCase{{"-l", "-g", "game.rk"}, "gamma"},
        // Several options: the earliest declared wins...
        CommandLineCase{{"-x", "-g", "-b"}, "beta", {"Command line: unknown option \"-x\""}},
        // ...unless a later entry's option is the first argument.
        CommandLineCase{{"-g", "-a"}, "gamma"},
        CommandLineCase{{"-a", "-g"}, "alpha"},
        CommandLineCase{{"--b", "-"}, "", {"Command line: unknown option \"--b\"",
                                           "Command line: unknown option \"-\""}},
        // A file no machine takes is reported; with a machine option it is
        // that machine's to load.
        CommandLineCase{{"--frobnicate", "FILE.zz"}, "", {"Command line: unknown option \"--frobnicate\"",
                                                          "Command line: no machine takes the file \"FILE.zz\" by its extension; it is not loaded"}},
        CommandLineCase{{"-b", "FILE.zz"}, "beta"},
        // The extension, in any letter case, when no option chose.
        CommandLineCase{{"game.ALF"}, "alpha"},
        CommandLineCase{{"-l", "dir.v2/game.Bet"}, "beta"},
        CommandLineCase{{"game.gam"}, "", {"Command line: no machine takes the file \"game.gam\" by its extension; it is not loaded"}},
        CommandLineCase{{"game."}, "", {"Command line: no machine takes the file \"game.\" by its extension; it is not loaded"}},
        CommandLineCase{{"game"}, "", {"Command line: no machine takes the file \"game\" by its extension; it is not loaded"}},
        // Only the first argument without "-" is the file.
        CommandLineCase{{"notes.txt", "game.alf"}, "", {"Command line: no machine takes the file \"notes.txt\" by its extension; it is not loaded"}},
        CommandLineCase{{"-a", "game.bet"}, "alpha"}));

// With no choice on the command line, each assignment acts as a start request rather than as a
// stored value, so repeating it adds a second machine.
TEST_F(EmulationTest, RunPlatformFromTheMainFileStartsAnotherMachineEachTime)
{
    start();
    declare("Alpha", "alpha", "a");
    EXPECT_TRUE(emulation->setProperty("runPlatform", valueList({"alpha"})));
    EXPECT_TRUE(emulation->setProperty("runPlatform", valueList({"alpha"})));
    EXPECT_EQ(emulation->getPlatforms().size(), 2u);
}

TEST_F(EmulationTest, EmulationCommandsWithoutWindow)
{
    start();
    // Cleared so that the final comparison covers every host call the commands below make,
    // including unexpected ones.
    recordingHost().calls.clear();
    emulation->handleCommand(nullptr, CMD_TOGGLE_PAUSE);
    EXPECT_TRUE(emulation->isPaused());
    emulation->handleCommand(nullptr, CMD_TOGGLE_PAUSE);
    EXPECT_FALSE(emulation->isPaused());
    // Sending the command twice tells it apart from the toggle, which would have resumed on the
    // second one.
    emulation->handleCommand(nullptr, CMD_PAUSE);
    emulation->handleCommand(nullptr, CMD_PAUSE);
    EXPECT_TRUE(emulation->isPaused());
    emulation->handleCommand(nullptr, CMD_RESUME);
    EXPECT_FALSE(emulation->isPaused());
    // The debugger must see the machine run into its stop.
    emulation->handleCommand(nullptr, CMD_PAUSE);
    emulation->handleCommand(nullptr, CMD_DEBUG);
    EXPECT_FALSE(emulation->isPaused());

    emulation->handleCommand(nullptr, CMD_TOGGLE_MUTE);
    EXPECT_TRUE(emulation->getSoundMixer()->isMuted());
    emulation->handleCommand(nullptr, CMD_FAST_ON);
    EXPECT_EQ(emulation->getSpeedFactor(), 4);
    emulation->handleCommand(nullptr, CMD_FAST_OFF);
    EXPECT_EQ(emulation->getSpeedFactor(), 1);

    // Discards the quit request left by starting without machines, so the next check can succeed
    // only through CMD_QUIT. That check empties the queue again for the one near the end.
    takeQuitRequests();
    emulation->handleCommand(nullptr, CMD_QUIT);
    EXPECT_TRUE(takeQuitRequests());

    emulation->handleCommand(nullptr, CMD_SETTINGS);
    emulation->handleCommand(nullptr, CMD_PLATFORM_SETTINGS);
    // No machine to choose from, none to close, none to reload: nothing happens.
    emulation->handleCommand(nullptr, CMD_CHOOSE_PLATFORM);
    emulation->handleCommand(nullptr, CMD_CLOSE_WINDOW);
    emulation->handleCommand(nullptr, CMD_RELOAD_PLATFORM);
    // A value given as a bare number must pass through with neither a quit request nor a host
    // call.
    emulation->handleCommand(nullptr, static_cast<EmuCommand>(99));
    EXPECT_FALSE(takeQuitRequests());
    std::vector<std::string> expected{"palShowConfigWindow -2", "palShowConfigWindow 0"};
    // The two settings commands account for the whole list, so choosing a platform with none
    // declared must not have opened the chooser.
    EXPECT_EQ(recordingHost().calls, expected);
}

} // namespace
