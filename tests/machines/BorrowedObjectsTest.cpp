// Every property and creation parameter that names another object, given a
// misspelt name or an object of the wrong class: the reader reports that one
// statement with its file and line, and nothing else.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "machines/MiniMachine.h"
#include "support/RecordingHost.h"

using namespace machinetest;

namespace {

// One configuration statement that borrows another object, with the declarations it needs first.
// The whole log is later compared with a single message, so setUp must be accepted silently and
// only the reference in statement may be at fault.
struct Reference {
    // Ends every line with a newline, because the statement is appended straight after it. It is
    // empty when the statement needs nothing else, and may hold several declarations: the
    // PartnerModuleSelector row declares w1 and w2 so that only its third mapper is wrong.
    const char* setUp;      // the object that borrows, and what it needs besides
    // Holds exactly one "@", since only the first is replaced, and no newline of its own, since
    // the loop adds the one that ends the line.
    const char* statement;  // "@" stands for the reference
    // True for hook.tapeRedirector and group.addItem, where the EmuObjectGroup used as the wrong
    // class would be a legal value. Such rows are tried with the misspelt name alone.
    bool anyClassWillDo;    // no wrong class to give
};

// One row per reference a configuration can make. A new property or creation
// parameter naming an object adds its row here.
const Reference properties[] = {
    {"AddrSpace bus\n", "bus.range = @, 0, 0xFF", false},
    {"AddrSpace bus\n", "bus.readRange = @, 0, 0xFF", false},
    {"AddrSpace bus\n", "bus.writeRange = @, 0, 0xFF", false},
    {"AddrSpaceMapper mapper = 2\n", "mapper.page = 0, @", false},
    {"PageSelector selector\n", "selector.mapper = @", false},
    {"Splitter splitter\n", "splitter.device = @", false},
    {"Cpu8080 cpu\n", "cpu.addrSpace = @", false},
    {"Cpu8080 cpu\n", "cpu.ioAddrSpace = @", false},
    {"Cpu8080 cpu\n", "cpu.core = @", false},
    {"Cpu8080 cpu\n", "cpu.addHook = @", false},
    {"Cpu8080 cpu\n", "cpu.cpuWaits = @", false},
    {"Cpu8080 cpu\n", "cpu.cpuCycleWaits = @", false},
    {"Ret8080Hook hook = 0xF803\n", "hook.tapeRedirector = @", true},
    {"ConfigTab tab = Page\n", "tab.addControl = 1, @", false},
    {"EmuObjectGroup group\n", "group.addItem = @", true},
    {"Crt8275 crt\n", "crt.dma = @, 2", false},
    {"Crt8275 crt\n", "crt.core = @", false},
    {"Rk86Renderer renderer\n", "renderer.crt = @", false},
    {"Rk86Renderer renderer\n", "renderer.secondaryRenderer = @", false},
    {"Dma8257 dma\n", "dma.addrSpace = @", false},
    {"Dma8257 dma\n", "dma.cpu = @", false},
    {"Ppi8255 ppi\n", "ppi.circuit = @", false},
    {"Pit8253SoundSource pitSound\n", "pitSound.pit = @", false},
    {"RkPit8253SoundSource rkPitSound\n", "rkPitSound.pit = @", false},
    {"Psg3910SoundSource psgSound\n", "psgSound.psg = @", false},
    {"RkFileLoader loader\n", "loader.addrSpace = @", false},
    {"RkFileLoader loader\n", "loader.tapeRedirector = @", false},
    {"RkTapeOutHook tapeHook = 0xF80C\n", "tapeHook.tapeRedirector = @", false},
    {"CloseFileHook closeHook = 0xF800\n", "closeHook.addTapeRedirector = @", false},
    {"RamDisk ramDisk = 2, 1024\n", "ramDisk.page = 0, @", false},
    {"Fdc1793 fdc\n", "fdc.fdImage = 0, @", false},
    {"Fdc1793 fdc\n", "fdc.dma = @, 3", false},
    {"RkFddController fdd\n", "fdd.fddRegister = @", false},
    {"RkFddController fdd\n", "fdd.fdImage = 0, @", false},
    {"Rk86Core core\n", "core.window = @", false},
    {"Rk86Core core\n", "core.crtRenderer = @", false},
    {"Rk86Core core\n", "core.beepSoundSource = @", false},
    {"RkPpi8255Circuit circuit\n", "circuit.rkKeyboard = @", false},
    {"RkPpi8255Circuit circuit\n", "circuit.tapeSoundSource = @", false},
    {"ApogeyCore core\n", "core.crtRenderer = @", false},
    {"MikroshaCore core\n", "core.crtRenderer = @", false},
    {"MikroshaPpi8255Circuit circuit\n", "circuit.pit = @", false},
    {"MikroshaPpi2Circuit circuit\n", "circuit.crtRenderer = @", false},
    {"Fdc1793 fdc\n", "fdc.fdImage = 0, @", false},
    {"Fdc1793 fdc\n", "fdc.dma = @, 1", false},
    {"RkFddController fdd\n", "fdd.fddRegister = @", false},
    {"RkFddController fdd\n", "fdd.fdImage = 1, @", false},
    {"RamDisk disk = 2, 16\n", "disk.page = 0, @", false},
    {"Mikro80Core core\n", "core.crtRenderer = @", false},
    {"Mikro80Renderer renderer\n", "renderer.screenMemory = @", false},
    {"Mikro80TapeRegister tapeReg\n", "tapeReg.tapeSoundSource = @", false},
    {"Ut88Renderer renderer\n", "renderer.screenMemory = @", false},
    {"Ut88AddrSpaceMapper mapper\n", "mapper.page = 0, @", false},
    {"Ut88AddrSpaceMapper mapper\n", "mapper.cpu = @", false},
    {"Ut88MemPageSelector selector\n", "selector.mapper = @", false},
    {"SpecCore core\n", "core.crtRenderer = @", false},
    {"SpecRenderer renderer\n", "renderer.screenMemory = @", false},
    {"SpecPpi8255Circuit circuit\n", "circuit.specKeyboard = @", false},
    {"SpecPpi8255Circuit circuit\n", "circuit.videoRam = @", false},
    {"SpecPpi8255Circuit circuit\n", "circuit.tapeSoundSource = @", false},
    {"SpecPpi8255Circuit circuit\n", "circuit.beepSoundSource = @", false},
    {"SpecMxColorRegister colorReg\n", "colorReg.videoRam = @", false},
    {"SpecMxMemPageSelector selector\n", "selector.mapper = @", false},
    {"SpecMxFddControlRegisters controls\n", "controls.fdc = @", false},
    {"SpecMxFileLoader loader\n", "loader.ramDiskAddrSpace = @", false},
    {"SpecMxFileLoader loader\n", "loader.pageMapper = @", false},
    {"EurekaCore core\n", "core.beepSoundSource = @", false},
    {"EurekaRenderer renderer\n", "renderer.videoRam = @", false},
    {"EurekaPpi8255Circuit circuit\n", "circuit.crtRenderer = @", false},
    {"OrionCore core\n", "core.window = @", false},
    {"OrionCore core\n", "core.crtRenderer = @", false},
    {"OrionCore core\n", "core.beepSoundSource = @", false},
    {"OrionRenderer renderer\n", "renderer.screenMemory = @", false},
    {"OrionRenderer renderer\n", "renderer.colorMemory = @", false},
    {"OrionScreenSelector selector\n", "selector.crtRenderer = @", false},
    {"OrionColorModeSelector selector\n", "selector.crtRenderer = @", false},
    {"OrionMemPageSelector selector\n", "selector.mapper = @", false},
    {"OrionFddControlRegister control\n", "control.fdc = @", false},
    {"OrionFddQueryRegister query\n", "query.fdc = @", false},
    {"OrionFileLoader loader\n", "loader.addrSpace = @", false},
    {"OrionFileLoader loader\n", "loader.ramDiskAddrSpace = @", false},
    {"PartnerCore core\n", "core.crtRenderer = @", false},
    {"PartnerCore core\n", "core.mcpgCrtRenderer = @", false},
    {"PartnerCore core\n", "core.mcpgSelector = @", false},
    {"PartnerCore core\n", "core.cpu = @", false},
    {"PartnerCore core\n", "core.beepSoundSource = @", false},
    {"PartnerAddrSpaceSelector maps\n", "maps.addrSpace = @", false},
    {"PartnerModuleSelector modules\nAddrSpaceMapper w1 = 6\nAddrSpaceMapper w2 = 6\n",
     "modules.mappers = &w1, &w2, @", false},
    {"Dma8257 dma\nPartnerRamUpdater updater\n", "updater.dma = @, 1", false},
    {"PartnerPpi8255Circuit circuit\n", "circuit.core = @", false},
    {"PartnerMcpgRenderer mcpgRenderer\n", "mcpgRenderer.ram = @", false},
    {"PartnerMcpgRenderer mcpgRenderer\n", "mcpgRenderer.crt = @", false},
    {"PartnerFddControlRegister fddControl\n", "fddControl.fdc = @", false},
    {"VectorColorRegister colorRegister\n", "colorRegister.crtRenderer = @", false},
    {"VectorCore vectorCore\n", "vectorCore.crtRenderer = @", false},
    {"VectorAddrSpace vectorBus\n", "vectorBus.ram = @", false},
    {"VectorAddrSpace vectorBus\n", "vectorBus.rom = @", false},
    {"VectorAddrSpace vectorBus\n", "vectorBus.ramDisk = @", false},
    {"VectorAddrSpace vectorBus\n", "vectorBus.cpu = @", false},
    {"VectorAddrSpace vectorBus\n", "vectorBus.crtRenderer = @", false},
    {"VectorRamDiskSelector selector\n", "selector.addrSpace = @", false},
    {"VectorPpi8255Circuit vectorCircuit\n", "vectorCircuit.crtRenderer = @", false},
    {"VectorPpi8255Circuit vectorCircuit\n", "vectorCircuit.keyboard = @", false},
    {"VectorPpi8255Circuit vectorCircuit\n", "vectorCircuit.tapeSoundSource = @", false},
    {"VectorPpi8255Circuit2 covoxCircuit\n", "covoxCircuit.covox = @", false},
    {"VectorFddControlRegister fddControl\n", "fddControl.fdc = @", false},
    {"VectorFileLoader vectorLoader\n", "vectorLoader.addrSpace = @", false},
    {"Pk8000Renderer renderer\n", "renderer.screenMemoryBank = 0, @", false},
    {"Pk8000Renderer renderer\n", "renderer.cpuWaits = @", false},
    {"Pk8000Core core\n", "core.crtRenderer = @", false},
    {"Pk8000Ppi8255Circuit2 circuit\n", "circuit.crtRenderer = @", false},
    {"Pk8000ColorSelector selector\n", "selector.crtRenderer = @", false},
    {"Pk8000TxtBufSelector selector\n", "selector.crtRenderer = @", false},
    {"Pk8000SymGenBufSelector selector\n", "selector.crtRenderer = @", false},
    {"Pk8000GrBufSelector selector\n", "selector.crtRenderer = @", false},
    {"Pk8000ColBufSelector selector\n", "selector.crtRenderer = @", false},
    {"Pk8000Mode1ColorMem colors\n", "colors.crtRenderer = @", false},
    {"Pk8000Ppi8255Circuit1 circuit\n", "circuit.bank = 0, @", false},
    {"Pk8000Ppi8255Circuit1 circuit\n", "circuit.keyboard = @", false},
    {"Pk8000Ppi8255Circuit1 circuit\n", "circuit.tapeSoundSource = @", false},
    {"Pk8000Ppi8255Circuit1 circuit\n", "circuit.beepSoundSource = @", false},
    {"Pk8000InputRegister input\n", "input.keyboard = @", false},
    {"Pk8000FddControlRegister control\n", "control.fdc = @", false},
    {"Pk8000FdcStatusRegisters status\n", "status.fdc = @", false},
    {"LvovCore core\n", "core.crtRenderer = @", false},
    {"LvovRenderer renderer\n", "renderer.screenMemory = @", false},
    {"LvovPpi8255Circuit1 circuit\n", "circuit.renderer = @", false},
    {"LvovPpi8255Circuit1 circuit\n", "circuit.tapeSoundSource = @", false},
    {"LvovPpi8255Circuit1 circuit\n", "circuit.mapper = @", false},
    {"LvovPpi8255Circuit2 circuit\n", "circuit.lvovKeyboard = @", false},
    {"LvovFileLoader loader\n", "loader.videoAddrSpace = @", false},
    {"LvovFileLoader loader\n", "loader.ioAddrSpace = @", false},
};

// Creators whose parameter names an object refuse to build.
const Reference creations[] = {
    {"", "AddrSpaceShifter made = @, 1", false},
    {"", "AddrSpaceInverter made = @", false},
    {"", "Translator made = @", false},
    {"Cpu8080 cpu\n", "PeriodicInt8080 made = @, 7, 50", false},
    {"", "Cpu8080StatusWordSpace made = @", false},
};

// The master clock of kadmi.conf, which every machine's clocks divide.
constexpr int64_t shippedMasterClock = 240000000;

// Of no class any reference above asks for but the EmuObject every one is.
constexpr const char* wrongClass = "EmuObjectGroup notThat\n";

// Puts a concrete name where the row has its "@": "bus.range = @, 0, 0xFF" with "&misspelt" gives
// "bus.range = &misspelt, 0, 0xFF". The row itself stays as it was, so the next name starts from
// the same template.
std::string withReference(const std::string& statement, const std::string& name)
{
    std::string text = statement;
    // One character makes way for a name of any length. A row without "@" would make find return
    // npos, and replace would then throw std::out_of_range instead of trying a statement with no
    // reference in it.
    text.replace(text.find('@'), 1, name);
    return text;
}

// Counts newlines, which equals the number of the last line only when the text ends with one.
// "EmuObjectGroup notThat\nAddrSpace bus\nbus.range = &misspelt, 0, 0xFF\n" gives 3.
int lineCount(const std::string& text)
{
    return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

// The reader's one line about the last statement of the configuration.
std::string refusalOf(const MiniMachine& m, const std::string& config, const std::string& message)
{
    return "File " + m.scratch.file("machine.conf") + ", line " + std::to_string(lineCount(config)) + " : " +
           message + "\n";
}

// Gives the one or two names a row is tried with. They fail for different reasons: nothing in the
// configuration is called misspelt, while notThat exists but is of a class the statement can't
// use.
std::vector<std::string> referencesToTry(const Reference& row)
{
    // The ampersand is part of the replacement, as in "&w1, &w2, @", so the rows write a bare "@".
    std::vector<std::string> names = {"&misspelt"};
    if (!row.anyClassWillDo)
        names.push_back("&notThat");
    return names;
}

// Cuts the statement at its first space, which yields the property's name ("bus.range") in one
// table and the class name ("AddrSpaceShifter") in the other. Without a space, find gives npos and
// the whole statement comes back.
std::string firstWord(const std::string& statement)
{
    return statement.substr(0, statement.find(' '));
}

// Each row with each reference to try: the reader's one line about the
// statement, as messageOf gives it, is all that is written.
template <size_t N>
void expectEachRefused(const Reference (&rows)[N], std::string (*messageOf)(const std::string& statement))
{
    // N is deduced from the array, so a row added to either table is covered without any count to
    // update.
    for (const Reference& row : rows) {
        // Each name gets a configuration and a machine of its own. Two bad statements in one
        // configuration would write two messages, and the first would no longer be on the last
        // line, where refusalOf expects it.
        for (const std::string& name : referencesToTry(row)) {
            std::string statement = withReference(row.statement, name);
            // All rows share the expectations below, so a failure would not tell which row it came
            // from without the statement in the trace.
            SCOPED_TRACE(statement);
            // The order matters: notThat is declared first so that it exists when the statement is
            // read, and the statement comes last because refusalOf takes the line count as its
            // line number. The std::string conversion is needed because wrongClass and setUp are
            // both char pointers, which can't be added.
            std::string config = std::string(wrongClass) + row.setUp + statement + "\n";
            // The constructor writes the file and builds the Platform from it, so the reader has
            // already reported by the next line. The machine lives for one pass of the loop and is
            // gone before the next is built.
            MiniMachine m(config, shippedMasterClock);
            // Compares the whole log, not a part of it, so a complaint about setUp or a second
            // message about the same statement fails too. messageOf gets the statement with the
            // name already in place; that changes nothing before the first space, which is all its
            // callers use.
            EXPECT_EQ(recordingHost().log(), refusalOf(m, config, messageOf(statement)));
            // Matters for the creations table, where every row calls its object "made": a refused
            // creator must leave no object behind under that name. Asking for the base class
            // EmuObject finds an object of whatever class. No row of the properties table declares
            // "made", so there it holds trivially.
            EXPECT_EQ(m.find<EmuObject>("made"), nullptr);
        }
    }
}

} // namespace

// Covers assignments to an object that was itself created properly. The message carries the full
// name, with the "m." that MiniMachine gives its platform, although the statement in the
// configuration is written without it.
TEST(BorrowedObjects, AMisspeltOrWrongReferenceIsReportedOnItsLine)
{
    // For "bus.range = &misspelt, 0, 0xFF" this gives "Set property m.bus.range failed". The
    // lambda captures nothing, which lets it convert to the plain function pointer that
    // expectEachRefused takes.
    expectEachRefused(properties, [](const std::string& statement) {
        return "Set property m." + firstWord(statement) + " failed";
    });
}

// Covers declarations whose own parameter is the reference. A new row must call its object "made",
// because both the message built here and the lookup after construction rely on that name.
TEST(BorrowedObjects, ACreatorGivenAMisspeltOrWrongReferenceBuildsNothing)
{
    // The first word here is the class, so "Translator made = &misspelt" gives "Can't create
    // object Translator made". Unlike a property's message, it has no "m." prefix.
    expectEachRefused(creations, [](const std::string& statement) {
        return "Can't create object " + firstWord(statement) + " made";
    });
}
