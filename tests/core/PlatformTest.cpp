/*
 * Runs whole machines from configuration files written to a scratch directory, under SDL's dummy
 * video driver and a recording host. MachineTest writes the main file, builds the Emulation as the
 * program entry does, and takes it down before SDL. What happens is read from three places: the
 * events list filled by Recorder parts, the calls and errors kept by the recording host, and the
 * SDL event queue, where quit requests land. The first two outlive a test, so they are cleared
 * before the steps being checked. Together the tests cover start-up, commands, closing, replacing
 * machines, debugging and the start-up chooser.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <memory>

#include "core/EmuConfig.h"
#include "core/EmuConfigTab.h"
#include "core/Emulation.h"
#include "core/ObjectFactory.h"
#include "core/Platform.h"
#include "core/PlatformCore.h"
#include "cpu/Cpu.h"
#include "host/EmuWindow.h"
#include "host/Pal.h"
#include "ScratchDir.h"
#include "support/CommandLine.h"
#include "support/RecordingHost.h"
#include "support/TakeQuitRequests.h"
#include "support/TestEmulation.h"

namespace {

// Every event of the recorders of a test, in order: "name init", "name reset",
// "name deleted".
std::vector<std::string> events;

// A machine part that records what the machine does to it.
class Recorder : public EmuObject {
public:
    // The base class's name still exists while this body runs, so the entry can carry it.
    ~Recorder() override { events.push_back(shortName() + " deleted"); }
    void init() override { events.push_back(shortName() + " init"); }
    void reset() override { events.push_back(shortName() + " reset"); }
    bool setProperty(const std::string& propertyName, const PropertyValueList& values) override
    {
        if (EmuObject::setProperty(propertyName, values))
            return true;
        // Stores the text that the machine later collects through getDebugInfo().
        if (propertyName == "debugInfo") {
            debugInfo = values[0].asString();
            return true;
        }
        return false;
    }
    std::string getDebugInfo() override { return debugInfo; }

private:
    // Drops the machine's prefix: "rec.first" gives "first". Without a dot, find returns npos,
    // npos + 1 wraps to 0, and the whole name remains.
    std::string shortName() const { return name.substr(name.find('.') + 1); }
    std::string debugInfo;
};

// Compared whole with the recorded errors, so it has to match the program's text letter for
// letter.
const char* const noMachinesMessage =
    "Error: platform configuration files not found!\n"
    "Files kadmi.conf etc. should be placed in the excecutable file directory.";

// A program directory with a "kadmi.conf" and machine files, and the emulation
// the program entry would build from it, with SDL's dummy video up.
class MachineTest : public testing::Test {
protected:
    // Makes the test classes available to machine files by name. StartUpChooser inherits this
    // function, so it runs once for each of the two suites and the factory must accept the same
    // names again.
    static void SetUpTestSuite()
    {
        ObjectFactory::instance().registerClass("TestRecorder", createWithoutParams<Recorder>);
        ObjectFactory::instance().registerClass("TestCore", createWithoutParams<PlatformCore>);
    }
    void SetUp() override
    {
        // Has to precede the SDL initialisation, which reads the variable. A driver already chosen
        // in the environment is respected.
        if (!SDL_getenv("SDL_VIDEODRIVER"))
            SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS), 0) << SDL_GetError();
        // Drops events left in the queue, so that a quit request from an earlier test is not
        // counted in this one.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        events.clear();
    }
    void TearDown() override
    {
        // The emulation goes first, because its windows need the video subsystem that is shut down
        // below. Events raised by its destruction are then flushed.
        emulation.reset();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    }

    // Builds the emulation from the given main file text, with a fixed 16 MHz clock line put in
    // front. The recording host is cleared just before construction, so what it holds afterwards
    // includes everything from start-up.
    void start(const std::string& mainFile, std::vector<std::string> arguments = {})
    {
        dir.write("kadmi.conf", "emulation.frequency = 16000000\n" + mainFile);
        // Kept in a member, so the argument strings live as long as the emulation that was given
        // pointers to them.
        commandLine = std::make_unique<CommandLine>(std::move(arguments));
        recordingHost().clear();
        emulation = std::make_unique<Emulation>(commandLine->argc(), commandLine->argv());
    }

    // Gives null for an index past the end, so tests can assert on the result instead of reading
    // outside the list.
    Platform* machine(size_t index = 0) const
    {
        return index < emulation->getPlatforms().size() ? emulation->getPlatforms()[index] : nullptr;
    }

    // Asks SDL, not the EmuWindow, so the title is the one really set. A window without an SDL
    // window gives an empty text.
    static std::string titleOf(EmuWindow* window)
    {
        SDL_Window* sdlWindow = SDL_GetWindowFromID(window->getWindowId());
        return sdlWindow ? SDL_GetWindowTitle(sdlWindow) : "";
    }

    static bool isShown(EmuWindow* window)
    {
        SDL_Window* sdlWindow = SDL_GetWindowFromID(window->getWindowId());
        return sdlWindow && (SDL_GetWindowFlags(sdlWindow) & SDL_WINDOW_SHOWN);
    }

    ScratchDir dir;
    std::unique_ptr<CommandLine> commandLine;
    std::unique_ptr<Emulation> emulation;
};

// The second recorder has no debug text on purpose, and there are two pages so that a test can
// tell the first from the rest. The window is no recorder and leaves no entry in events.
const char* const recorderMachine =
    "EmuWindow window\n"
    "window.caption = Recorder machine\n"
    "TestRecorder first\n"
    "first.debugInfo = First info\n"
    "TestRecorder second\n"
    "TestRecorder third\n"
    "third.debugInfo = Third info\n"
    "ConfigTab page = \"Recorder\"\n"
    "ConfigTab otherPage = \"Other\"\n"
    "TestCore core\n"
    "core.window = &window\n";

TEST_F(MachineTest, AssemblesInitialisesShowsAndResetsInCreationOrder)
{
    // Placed in a subdirectory, so the base directory differs from the one that holds the main
    // file.
    dir.write("rec/rec.conf", recorderMachine);
    start("config.addPlatform = Recorder, " + dir.file("rec/rec.conf") + ", rec, r\n"
          "emulation.runPlatform = rec\n");
    ASSERT_EQ(emulation->getPlatforms().size(), 1u);
    Platform* rec = machine();
    EXPECT_EQ(rec->getName(), "rec");
    EXPECT_EQ(rec->getBaseDir(), dir.file("rec/"));
    EXPECT_TRUE(recordingHost().errors.empty());

    // All parts are initialised before the first is reset, so a reset may rely on every other part
    // being ready.
    std::vector<std::string> expected{"first init", "second init", "third init",
                                      "first reset", "second reset", "third reset"};
    EXPECT_EQ(events, expected);

    ASSERT_NE(rec->getWindow(), nullptr);
    // Parts are registered under the machine's name and a dot, so "window" in the file is found as
    // "rec.window".
    EXPECT_EQ(rec->getWindow(), emulation->findObject("rec.window"));
    EXPECT_TRUE(isShown(rec->getWindow()));
    EXPECT_EQ(titleOf(rec->getWindow()), "Kadmi " + palVersionText() + ": Recorder machine");
    ASSERT_NE(rec->getCore(), nullptr);
    EXPECT_EQ(rec->getCore()->getWindow(), rec->getWindow());
    // The first page is the machine's.
    auto* page = dynamic_cast<EmuConfigTab*>(emulation->findObject("rec.page"));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(rec->getConfigTabId(), page->getTabId());

    // The second recorder's empty text adds neither a block nor a separator, so one blank line
    // divides the other two.
    EXPECT_EQ(rec->getAllDebugInfo(), "First info\n\nThird info");
}

TEST_F(MachineTest, ClosingTheLastWindowDeletesChildrenInCreationOrderAndQuits)
{
    dir.write("rec.conf", recorderMachine);
    start("config.addPlatform = Recorder, " + dir.file("rec.conf") + ", rec, r\n"
          "emulation.runPlatform = rec\n");
    ASSERT_NE(machine(), nullptr);
    EmuWindow* window = machine()->getWindow();
    emulation->activateWindow(window);
    EXPECT_EQ(emulation->getActivePlatform(), machine());
    // Empties the queue, so the request found after closing can only come from the close command.
    takeQuitRequests();
    // Removes the init and reset entries of start-up, leaving the deletions alone to compare.
    events.clear();

    emulation->handleCommand(window, CMD_CLOSE_WINDOW);
    std::vector<std::string> expected{"first deleted", "second deleted", "third deleted"};
    EXPECT_EQ(events, expected);
    EXPECT_TRUE(emulation->getPlatforms().empty());
    EXPECT_EQ(emulation->getActivePlatform(), nullptr);
    EXPECT_EQ(emulation->findObject("rec.window"), nullptr);
    EXPECT_TRUE(takeQuitRequests());
    // The machine's pages went with it.
    int id = std::stoi(recordingHost().calls[0].substr(std::string("palAddConfigTab ").size()));
    // Looks for a whole recorded call, so "palRemoveConfigTab 1" does not match
    // "palRemoveConfigTab 12".
    auto has = [](const std::string& call) {
        const auto& calls = recordingHost().calls;
        return std::find(calls.begin(), calls.end(), call) != calls.end();
    };
    // The file creates its two pages one after the other, so their ids are consecutive: the first
    // recorded one and the next.
    EXPECT_TRUE(has("palRemoveConfigTab " + std::to_string(id)));
    EXPECT_TRUE(has("palRemoveConfigTab " + std::to_string(id + 1)));
}

TEST_F(MachineTest, CommandsGoToTheEmulationOrToTheWindowAndTheMachine)
{
    dir.write("rec.conf", recorderMachine);
    start("config.addPlatform = Recorder, " + dir.file("rec.conf") + ", rec, r\n"
          "emulation.runPlatform = rec\n");
    ASSERT_NE(machine(), nullptr);
    EmuWindow* window = machine()->getWindow();
    events.clear();
    recordingHost().calls.clear();

    // The emulation's own commands reach neither the window nor the machine.
    emulation->handleCommand(window, CMD_TOGGLE_PAUSE);
    EXPECT_TRUE(emulation->isPaused());
    // A second toggle lifts the pause again, so the later commands meet a running emulation.
    emulation->handleCommand(window, CMD_TOGGLE_PAUSE);
    emulation->handleCommand(window, CMD_PLATFORM_SETTINGS);
    EXPECT_TRUE(events.empty());

    // The machine's reset; the window's scale.
    emulation->handleCommand(window, CMD_RESET);
    std::vector<std::string> resets{"first reset", "second reset", "third reset"};
    EXPECT_EQ(events, resets);
    emulation->handleCommand(window, CMD_SCALE_2X);
    EXPECT_EQ(window->getPropertyValue("frameScale"), "2x");

    // A command from a window no machine owns reaches that window alone.
    EmuWindow stray;
    emulation->handleCommand(&stray, CMD_SCALE_3X);
    EXPECT_EQ(stray.getPropertyValue("frameScale"), "3x");
    emulation->handleCommand(&stray, CMD_RESET);
    // The list still holds only the three resets from before: a reset sent from the stray window
    // does not reach the machine.
    EXPECT_EQ(events, resets);

    // The window's own commands refresh the settings window; only one showed it.
    std::vector<std::string> shown;
    for (const std::string& call : recordingHost().calls)
        if (call.rfind("palShowConfigWindow", 0) == 0)
            shown.push_back(call);
    // Of the commands above, only CMD_PLATFORM_SETTINGS brings up the settings window, and it
    // opens on the page of the machine whose window sent it.
    EXPECT_EQ(shown, std::vector<std::string>{"palShowConfigWindow " + std::to_string(machine()->getConfigTabId())});
}

TEST_F(MachineTest, TwoDeclaredMachinesAndTheMainFileNamesOne)
{
    dir.write("alpha.conf", "EmuWindow window\nwindow.caption = Alpha\n");
    dir.write("beta.conf", "EmuWindow window\nwindow.caption = Beta\n");
    start("config.addPlatform = Alpha, " + dir.file("alpha.conf") + ", alpha, a\n"
          "config.addPlatform = Beta, " + dir.file("beta.conf") + ", beta, b\n"
          "emulation.runPlatform = beta\n");
    // Declaring a machine with addPlatform does not start it; only the runPlatform line does.
    ASSERT_EQ(emulation->getPlatforms().size(), 1u);
    EXPECT_EQ(machine()->getName(), "beta");
    EXPECT_EQ(titleOf(machine()->getWindow()), "Kadmi " + palVersionText() + ": Beta");
    EXPECT_FALSE(takeQuitRequests());
}

TEST_F(MachineTest, CommandLineMachineWinsOverTheMainFile)
{
    dir.write("alpha.conf", "EmuWindow window\nwindow.caption = Alpha\n");
    dir.write("beta.conf", "EmuWindow window\nwindow.caption = Beta\n");
    start("config.addPlatform = Alpha, " + dir.file("alpha.conf") + ", alpha, a\n"
          "config.addPlatform = Beta, " + dir.file("beta.conf") + ", beta, b\n"
          "config.addExtention = bet, beta\n"
          "emulation.processCmdLine = yes\n"
          "emulation.runPlatform = beta\n",
          {"-a"});
    // "-a" matches the last field of Alpha's declaration. The later runPlatform line must then
    // neither replace Alpha nor add Beta beside it.
    ASSERT_EQ(emulation->getPlatforms().size(), 1u);
    EXPECT_EQ(machine()->getName(), "alpha");
}

TEST_F(MachineTest, MachineWithoutWindowIsDroppedAndNoneLeftQuits)
{
    // The file has a part but no window, and a machine without a window is not kept.
    dir.write("broken.conf", "TestRecorder only\n");
    start("config.addPlatform = Broken, " + dir.file("broken.conf") + ", broken, x\n"
          "emulation.runPlatform = broken\n");
    EXPECT_TRUE(emulation->getPlatforms().empty());
    EXPECT_EQ(emulation->findObject("broken.only"), nullptr);
    EXPECT_EQ(recordingHost().errors, std::vector<std::string>{noMachinesMessage});
    EXPECT_TRUE(takeQuitRequests());
    // The part is initialised and reset before it is deleted, so its init and reset must also work
    // in a machine that is about to be dropped.
    std::vector<std::string> expected{"only init", "only reset", "only deleted"};
    EXPECT_EQ(events, expected);
}

TEST_F(MachineTest, DroppingAFailedMachineKeepsTheOthers)
{
    dir.write("alpha.conf", "EmuWindow window\n");
    // The machine that fails is named first, so the good one starts after a failure.
    start("config.addPlatform = Alpha, " + dir.file("alpha.conf") + ", alpha, a\n"
          "config.addPlatform = Missing, " + dir.file("missing.conf") + ", missing, m\n"
          "emulation.runPlatform = missing\n"
          "emulation.runPlatform = alpha\n");
    ASSERT_EQ(emulation->getPlatforms().size(), 1u);
    EXPECT_EQ(machine()->getName(), "alpha");
    // The message about missing machines is only for the case where none is left; here Alpha
    // remains.
    EXPECT_TRUE(recordingHost().errors.empty());
}

TEST_F(MachineTest, MachinePropertiesAndTheCoresWindow)
{
    // Each good value is followed by a bad one for the same property, except for helpFile. The
    // checks below show that a refusal keeps the earlier value and that reading goes on with the
    // next line.
    dir.write("m.conf",
              "EmuWindow window\n"
              "TestRecorder thing\n"
              "TestCore core\n"
              "platform.codePage = koi8\n"
              "platform.muteTape = yes\n"
              "platform.helpFile = help/m.html\n"
              "platform.codePage = cp866\n"
              "platform.muteTape = maybe\n"
              "core.window = &thing\n"
              "core.window = &nothing\n");
    start("config.addPlatform = M, " + dir.file("m.conf") + ", m, m\nemulation.runPlatform = m\n");
    ASSERT_NE(machine(), nullptr);
    Platform* m = machine();
    EXPECT_EQ(m->getCodePage(), Platform::codePageKoi8);
    EXPECT_EQ(m->getPropertyValue("codePage"), "koi8");
    EXPECT_EQ(m->getPropertyValue("muteTape"), "yes");
    EXPECT_EQ(m->getPropertyValue("helpFile"), "help/m.html");
    // A name that finds nothing and an object that is no window are both
    // refused, each with its own line.
    EXPECT_EQ(m->getCore()->getWindow(), nullptr);
    std::string log = recordingHost().log();
    EXPECT_NE(log.find("Set property m.platform.codePage failed"), std::string::npos) << log;
    EXPECT_NE(log.find("Set property m.platform.muteTape failed"), std::string::npos) << log;
    EXPECT_NE(log.find("Set property m.core.window failed"), std::string::npos) << log;
    // Finds the first refusal, then looks for another past it, and finally makes sure there is no
    // third: one line for "thing", one for "nothing".
    size_t first = log.find("m.core.window failed");
    size_t second = log.find("m.core.window failed", first + 1);
    EXPECT_NE(second, std::string::npos) << log;
    EXPECT_EQ(log.find("m.core.window failed", second + 1), std::string::npos) << log;
}

TEST_F(MachineTest, ChooserCommandReplacesOrAddsAMachine)
{
    dir.write("alpha.conf", "EmuWindow window\nwindow.caption = Alpha\n");
    dir.write("beta.conf", "EmuWindow window\nwindow.caption = Beta\n");
    start("config.addPlatform = Alpha, " + dir.file("alpha.conf") + ", alpha, a\n"
          "config.addPlatform = Beta, " + dir.file("beta.conf") + ", beta, b\n"
          "emulation.runPlatform = alpha\n");
    ASSERT_NE(machine(), nullptr);
    recordingHost().calls.clear();

    // One answer for each of the two chooser commands below. Index 1 is Beta, counted from 0 in
    // the order of declaration.
    recordingHost().chooserAnswers = {true, true};
    recordingHost().chooserIndex = 1;
    recordingHost().chooserNewWindow = true;
    emulation->handleCommand(machine()->getWindow(), CMD_CHOOSE_PLATFORM);
    ASSERT_EQ(emulation->getPlatforms().size(), 2u);
    // With a new window asked for, the sending machine stays and the chosen one is added behind
    // it.
    EXPECT_EQ(machine(0)->getName(), "alpha");
    EXPECT_EQ(machine(1)->getName(), "beta");

    recordingHost().chooserNewWindow = false;
    emulation->handleCommand(machine(0)->getWindow(), CMD_CHOOSE_PLATFORM);
    ASSERT_EQ(emulation->getPlatforms().size(), 2u);
    // Alpha is replaced, which leaves the older Beta at index 0. The newcomer goes to the end, and
    // since "beta" is still taken it becomes "beta$1".
    EXPECT_EQ(machine(0)->getName(), "beta");
    EXPECT_EQ(machine(1)->getName(), "beta$1");
    std::vector<std::string> expected{"palChoosePlatform 0", "palChoosePlatform 0"};
    EXPECT_EQ(recordingHost().calls, expected);
}

TEST_F(MachineTest, StartingTheSameMachineAgainGetsANewName)
{
    dir.write("alpha.conf", "EmuWindow window\nTestRecorder part\n");
    start("config.addPlatform = Alpha, " + dir.file("alpha.conf") + ", alpha, a\n"
          "emulation.runPlatform = alpha\n"
          "emulation.runPlatform = alpha\n"
          "emulation.runPlatform = alpha\n");
    ASSERT_EQ(emulation->getPlatforms().size(), 3u);
    // The first keeps the plain name and later ones get a number from 1, so the third is
    // "alpha$2".
    EXPECT_EQ(machine(2)->getName(), "alpha$2");
    // The parts carry the changed name as prefix, which keeps equal parts of two copies apart.
    EXPECT_NE(emulation->findObject("alpha$1.part"), nullptr);
    // The name as asked for is kept beside the unique one.
    EXPECT_EQ(machine(2)->getRequestedName(), "alpha");
}

TEST(PlatformBaseDir, IsTheDirectoryPartOfTheFileName)
{
    TestEmulation emulation;
    // The part up to and including the last separator is kept, backslashes become slashes, and a
    // bare file name gives an empty directory.
    const struct {
        const char* file;
        const char* baseDir;
    } cases[] = {{"rk86/rk86.conf", "rk86/"}, {"a/b/c.conf", "a/b/"}, {"spec\\mx.conf", "spec/"}, {"m.conf", ""},
                 {"/abs/m.conf", "/abs/"}};
    for (const auto& c : cases) {
        // None of these files is written, so the directory has to come from the name alone.
        Platform platform(c.file, "p");
        EXPECT_EQ(platform.getBaseDir(), c.baseDir) << c.file;
    }
}

} // namespace

namespace {

TEST_F(MachineTest, DebugCommandRequestsTheMachinesProcessorUntilTheMachineGoes)
{
    dir.write("cpu.conf", "EmuWindow window\nCpu8080 cpu\n");
    dir.write("plain.conf", "EmuWindow window\n");
    // Plain is started first and so has index 0, the processor machine index 1.
    start("config.addPlatform = Cpu, " + dir.file("cpu.conf") + ", cpu, c\n"
          "config.addPlatform = Plain, " + dir.file("plain.conf") + ", plain, p\n"
          "emulation.runPlatform = plain\n"
          "emulation.runPlatform = cpu\n");
    ASSERT_EQ(emulation->getPlatforms().size(), 2u);
    Platform* plain = machine(0);
    Platform* withCpu = machine(1);
    EXPECT_EQ(plain->getCpu(), nullptr);
    ASSERT_NE(withCpu->getCpu(), nullptr);
    // The cast turns the processor pointer into the base type that findObject returns, so both
    // sides compare as the same kind of pointer.
    EXPECT_EQ(static_cast<EmuObject*>(withCpu->getCpu()), emulation->findObject("cpu.cpu"));

    // A machine without processor has nothing to stop.
    emulation->handleCommand(plain->getWindow(), CMD_DEBUG);
    EXPECT_EQ(emulation->getDebugRequest(), nullptr);

    emulation->handleCommand(withCpu->getWindow(), CMD_PAUSE);
    emulation->handleCommand(withCpu->getWindow(), CMD_DEBUG);
    // The debug command lifts the pause set just before; the debug request takes its place as the
    // reason to stop.
    EXPECT_FALSE(emulation->isPaused());
    EXPECT_EQ(emulation->getDebugRequest(), withCpu->getCpu());

    // Closing the stopped machine must not leave the other one stopped for good.
    emulation->handleCommand(withCpu->getWindow(), CMD_CLOSE_WINDOW);
    // The request points at a processor owned by the closed machine, so it must be dropped with
    // that machine.
    EXPECT_EQ(emulation->getDebugRequest(), nullptr);
    EXPECT_EQ(emulation->getPlatforms().size(), 1u);
}

} // namespace

namespace {

// A window no machine owns, as the debugger's is: it takes keys and the close
// button itself.
class OwnWindow : public EmuWindow {
public:
    // Writes the key's number with + for pressed and - for released, so HK_A down and up read as
    // "1+" and "1-".
    void processKey(HostKey key, bool pressed) override { keys.push_back(std::to_string(key) + (pressed ? "+" : "-")); }
    void closeRequest() override { ++closeRequests; }
    std::vector<std::string> keys;
    int closeRequests = 0;
};

TEST_F(MachineTest, AWindowWithoutMachineTakesItsOwnKeysAndCloseButton)
{
    dir.write("alpha.conf", "EmuWindow window\n");
    start("config.addPlatform = Alpha, " + dir.file("alpha.conf") + ", alpha, a\nemulation.runPlatform = alpha\n");
    ASSERT_NE(machine(), nullptr);
    // Drains earlier requests, so the check after the close command sees only what that command
    // caused.
    takeQuitRequests();
    OwnWindow own;
    emulation->processKey(&own, HK_A, true, 0);
    emulation->processKey(&own, HK_NONE, true, 'a'); // typed text is for layouts only
    emulation->processKey(&own, HK_A, false, 0);
    // The call with HK_NONE and a character leaves no entry, so just the press and the release
    // arrive.
    EXPECT_EQ(own.keys, (std::vector<std::string>{"1+", "1-"}));

    emulation->activateWindow(machine()->getWindow());
    emulation->activateWindow(&own);
    EXPECT_EQ(emulation->getActivePlatform(), machine()); // unchanged by a window without machine

    emulation->handleCommand(&own, CMD_CLOSE_WINDOW);
    // The close command becomes a request to the window itself. The machine stays and the program
    // is not asked to quit, unlike when the last machine's window closes.
    EXPECT_EQ(own.closeRequests, 1);
    EXPECT_EQ(emulation->getPlatforms().size(), 1u);
    EXPECT_FALSE(takeQuitRequests());

    // The machine's window: a machine without keyboard layout or loader ignores
    // keys and dropped files.
    emulation->processKey(machine()->getWindow(), HK_A, true, 0);
    emulation->dropFile(machine()->getWindow(), dir.file("game.rk"));
    emulation->raiseActiveWindow();
    EXPECT_EQ(emulation->getPlatforms().size(), 1u);
}

} // namespace

namespace {

// Without a machine named, the chooser is offered at start-up; the recording
// host answers before the emulation is built.
class StartUpChooser : public MachineTest {
protected:
    // Declares two machines but names none to run. It builds the emulation itself instead of using
    // start(), because the answer has to be set between clearing the recorder and the constructor,
    // which already asks the chooser.
    void startWithChooser(bool answer)
    {
        dir.write("alpha.conf", "EmuWindow window\n");
        dir.write("beta.conf", "EmuWindow window\n");
        dir.write("kadmi.conf", "emulation.frequency = 16000000\n"
                                "config.addPlatform = Alpha, " + dir.file("alpha.conf") + ", alpha, a\n"
                                "config.addPlatform = Beta, " + dir.file("beta.conf") + ", beta, b\n");
        recordingHost().clear();
        recordingHost().chooserAnswers = {answer};
        recordingHost().chooserIndex = 1;
        char program[] = "kadmi";
        // Ends with a null pointer, as the argument list of main does.
        char* argv[] = {program, nullptr};
        emulation = std::make_unique<Emulation>(1, argv);
    }
};

TEST_F(StartUpChooser, ChosenMachineStarts)
{
    startWithChooser(true);
    ASSERT_EQ(emulation->getPlatforms().size(), 1u);
    EXPECT_EQ(machine()->getName(), "beta");
    EXPECT_FALSE(takeQuitRequests());
    // The start-up offer is recorded with "default", which the offers made by CMD_CHOOSE_PLATFORM
    // lack.
    std::vector<std::string> expected{"palRefreshConfigWindow", "palChoosePlatform 0 default", "palRefreshConfigWindow"};
    EXPECT_EQ(recordingHost().calls, expected);
}

TEST_F(StartUpChooser, CancelledChooserEndsTheProgram)
{
    startWithChooser(false);
    EXPECT_TRUE(emulation->getPlatforms().empty());
    // Cancelling leaves no machine, so it ends as a failed start does: with the same message and a
    // quit request.
    EXPECT_EQ(recordingHost().errors, std::vector<std::string>{noMachinesMessage});
    EXPECT_TRUE(takeQuitRequests());
}

} // namespace
