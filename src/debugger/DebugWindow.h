#pragma once
// The built-in debugger of a machine whose processor is an 8080 or a Z80: a
// window of its own showing the stopped processor's registers, flags, stack,
// the memory around its register pairs, a disassembled listing, a memory dump,
// the breakpoints and the machine's device information, as a text screen of
// coloured cells drawn through the debugger font into a pixel image.
//
// The machine creates it on the first stop and keeps it. It works with the
// scheduler through the emulation's debug request alone: while the request
// names this machine's processor the machine is stopped; the debugger clears
// it to resume (run, run to cursor, step over a call, step) and a breakpoint,
// a finished step or the debug command sets it again.
//
// DebugWindow.cpp: the screen and its panels; DebugWindowInput.cpp: keys,
// mouse and editing; DebugWindowRun.cpp: stopping, stepping, running and
// breakpoints.
#include <cstdint>
#include <string>
#include <vector>

#include "debugger/CodeListing.h"
#include "debugger/CpuSnapshot.h"
#include "debugger/DebugFont.h"
#include "debugger/DebugLayout.h"
#include "debugger/DebugScreen.h"
#include "debugger/DebugSection.h"
#include "host/EmuWindow.h"

class AddressableDevice;
class CodeBreakpoint;
class Cpu8080Compatible;
class CpuZ80;
class Platform;

class DebugWindow : public EmuWindow {
public:
    static constexpr int maxBreakpoints = 6;

    explicit DebugWindow(Platform* owner);
    ~DebugWindow() override;

    // Once per host frame while the debugger exists, and after every stop.
    void redraw();
    // At every stop of the machine: enters the stopped state unless already in it.
    void startDebugging();

    void processKey(HostKey key, bool pressed) override;
    void closeRequest() override;
    void mouseClick(int x, int y, int kind) override;

    void setMiniLayout(bool on);

    // What the window shows, for the machine and for tests.
    const uint32_t* getPixels() const { return pixels.data(); }
    int getImageWidth() const { return frame.width; }
    int getImageHeight() const { return frame.height; }
    DebugFont& getFont() { return font; }
    bool isShown() const { return params.visible; }
    bool isRunning() const { return running; }
    bool isMini() const { return mini; }
    DebugSection getSection() const { return section; }
    const CodeListing& getListing() const { return listing; }
    int getBreakpointCount() const { return static_cast<int>(breakpoints.size()); }
    uint16_t getBreakpointAddress(int i) const { return breakpoints[i].address; }
    uint16_t getDumpCursor() const { return dumpCursor; }
    uint16_t getDumpView() const { return dumpView; }
    int getRegCursor() const { return regCursor; }
    int getFlagCursor() const { return flagCursor; }
    int getBpCursor() const { return bpCursor; }

private:
    struct BreakpointEntry {
        uint16_t address;
        CodeBreakpoint* breakpoint;
    };

    // --- Screen (DebugWindow.cpp) ---
    void copyOptions();
    void fetchCpuState();
    const CpuSnapshot& current() const { return snapshots[snapshotIndex]; }
    const CpuSnapshot& previous() const { return snapshots[1 - snapshotIndex]; }
    std::string getInstructionText(uint16_t addr);
    int getInstructionLength(uint16_t addr);
    bool isCallInstruction(uint16_t addr);
    void readCode(uint16_t addr, uint8_t* bytes);
    struct Z80Decoding {
        int length = 1;
        int kind = 0;
    };
    static Z80Decoding decodeZ80(uint16_t addr, const uint8_t* bytes);
    uint8_t readMemory(uint16_t addr) const;
    void drawLayout();
    void drawFrameLines();
    void drawLabels();
    void drawPanels();
    void drawStack();
    void drawRegisterRows();
    void drawRegisters();
    void drawFlags();
    void drawDump();
    void drawCode();
    void drawBreakpoints();
    void drawInputLine();
    void drawDeviceInfo();
    void drawHelpLine();
    void putAt(int x, int y, int glyph);
    void putLabel(const PanelRect& panel, int x, int y, const char* text);
    uint64_t clockCount() const;

    // --- Keys, mouse and editing (DebugWindowInput.cpp) ---
    bool processGlobalKey(HostKey key);
    void processCodeKey(HostKey key);
    void processDumpKey(HostKey key);
    void processRegistersKey(HostKey key);
    void processFlagsKey(HostKey key);
    void processBreakpointsKey(HostKey key);
    void processInputKey(HostKey key);
    void startInput(DebugSection from, int x, int y, int length, bool withValue, int value);
    void startCodeAddressInput();
    void startDumpAddressInput();
    void startDumpByteInput();
    void startRegisterInput();
    void inputChar(char c);
    void applyInput();
    void applyDumpInput();
    void dumpFollowCursor();
    int dumpCursorRow() const;
    uint16_t getRegisterValue() const;
    void setRegisterValue(uint16_t value);
    void changeFlag(int how);
    void goToBreakpoint();
    void wheel(bool up, int col, int row);
    bool clickPanel(const PanelRect& panel, DebugSection panelSection, int col, int row, int kind);
    void clickCode(int col, int row, int kind);
    void clickDump(int col, int row, int kind);
    void clickRegisters(int col, int row, int kind);
    void clickFlags(int col, int row, int kind);
    void clickBreakpoints(int col, int row, int kind);
    bool runKeyIs(HostKey key) const;
    int lastRegister() const { return isZ80 ? 11 : 5; }
    int lastFlag() const { return isZ80 ? SF_N : SF_AC; }

    // --- Run control and breakpoints (DebugWindowRun.cpp) ---
    void enterDebugger();
    void step();
    void stepOver();
    void runToCursor();
    void closeAndRun();
    void skipInstruction();
    void toggleBreakpoint();
    void armBreakpoints();
    void markClockOnResume();
    void resume(bool hideWindow, bool markNext);
    int findBreakpoint(uint16_t addr) const;

    // Machine.
    Cpu8080Compatible* cpu = nullptr;
    CpuZ80* cpuZ80 = nullptr;       // the same processor as a Z80, or null for an 8080
    AddressableDevice* addrSpace = nullptr; // every byte shown is read here, every edit written here
    bool isZ80 = false;

    // Options, copied at every redraw.
    bool debug8080MnemoUpperCase = true;
    bool debugZ80MnemoUpperCase = false;
    bool debugForceZ80Mnemonics = false;
    bool debugSwapF5F9 = true;
    int codePage = 0;
    bool z80Mnemonics = false;      // the user's toggle: decode 8080 code as Z80

    CpuSnapshot snapshots[2];
    int snapshotIndex = 0;

    // Screen.
    const DebugLayout* layout = &fullDebugLayout;
    bool mini = false;
    DebugScreen screen;
    DebugFont font;
    std::vector<uint32_t> pixels;
    CrtFrame frame;

    // Input cursor.
    bool inputCursorShown = false;
    int inputCursorX = 0;
    int inputCursorY = 0;
    int blinkCounter = 0;

    CodeListing listing;
    uint16_t dumpView = 0;
    uint16_t dumpCursor = 0;

    // Sections and the input line.
    DebugSection section = DS_CODE;
    DebugSection returnSection = DS_NONE;
    int inputX = 0;
    int inputY = 0;
    int inputLength = 4;
    int editPos = 0;
    std::string inputText;
    int inputValue = 0;
    int regCursor = 0;
    int flagCursor = 0;
    int bpCursor = 0;
    bool editingAddress = false;

    // Run control.
    bool running = true;
    std::vector<BreakpointEntry> breakpoints;
    CodeBreakpoint* tempBreakpoint = nullptr;
    uint64_t clockMark = 0;
    bool markOnResume = false;
};
