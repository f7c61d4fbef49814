/*
 * Builds a small machine from a configuration file written to the temp directory and drives its
 * debugger as a user would: put code into RAM, stop, send keys, run the scheduler, read the
 * screen. stop() has to come before key(), keys() or screen(), because these go through the
 * debugger that the first stop creates.
 */
#include "DebugMachine.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <vector>

#include "core/Platform.h"
#include "cpu/Cpu8080Compatible.h"
#include "debugger/DebugWindow.h"

namespace {
int machineCount = 0;
}

DebugMachine::DebugMachine(const std::string& cpuClass, const std::string& extraConfig)
{
    // A driver already chosen in the environment is kept; otherwise the dummy one lets the tests
    // run without a display. This must precede the video initialisation, which picks the driver.
    if (!SDL_getenv("SDL_VIDEODRIVER"))
        SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
    SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);

    ram = new TestRam;
    ram->setName("testRam");
    // Test programs run in parallel: each process has files of its own.
    configFile = testing::TempDir() + "debug-machine-" + std::to_string(getpid()) + "-" +
                 std::to_string(++machineCount) + ".cfg";
    std::ofstream(configFile) << cpuClass << " cpu\n"
                              << "cpu.frequency = 2000000\n"
                              << "EmuWindow window\n"
                              << "window.caption = Test machine\n"
                              << extraConfig << "\n";
    platform = new Platform(configFile, "test");
    emulation->addChild(platform);
    platform->addChild(ram);
    cpu = dynamic_cast<Cpu8080Compatible*>(platform->getCpu());
    if (cpu)
        cpu->setAddrSpace(ram);
    else
        ADD_FAILURE() << "the test machine has no processor";
}

DebugMachine::~DebugMachine()
{
    std::remove(configFile.c_str());
}

void DebugMachine::load(uint16_t addr, std::initializer_list<uint8_t> bytes)
{
    // The 16-bit address wraps, so a program that runs past FFFF continues at 0000.
    for (uint8_t b : bytes)
        ram->bytes[addr++] = b;
}

void DebugMachine::run(uint64_t ticks)
{
    emulation->runTicks(ticks);
}

void DebugMachine::stop()
{
    platform->handleCommand(CMD_DEBUG);
    run(1);
    // The font can be assigned only after the tick above, once the debugger exists. It is built
    // once per process and assigned again at every stop.
    static const std::vector<uint8_t> font = makeNumberedFont();
    debugger().getFont().assign(font.data(), static_cast<int>(font.size()));
}

void DebugMachine::key(HostKey k)
{
    debugger().processKey(k, true);
    debugger().processKey(k, false);
}

void DebugMachine::keys(std::initializer_list<HostKey> list)
{
    for (HostKey k : list)
        key(k);
}

void DebugMachine::setOption(const std::string& name, const std::string& value)
{
    emulation->setProperty(name, PropertyValueList(value));
}

DebugWindow& DebugMachine::debugger()
{
    return *platform->getDebugger();
}

DecodedScreen DebugMachine::screen()
{
    // Redrawing first makes the pixels show the effect of the latest keys and steps.
    debugger().redraw();
    return DecodedScreen(debugger().getPixels(), debugger().getImageWidth(), debugger().getImageHeight());
}
