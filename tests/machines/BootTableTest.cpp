// Every machine boots its real firmware from the shipped configuration: its
// greeting and prompt are read off the picture its renderer made, and the
// picture has the machine's size. A machine whose firmware is not in the
// shared test data is skipped, except under CI, where its row fails.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/EmuConfig.h"
#include "devices/CrtRenderer.h"
#include "machines/FrameText.h"
#include "machines/ShippedMachine.h"
#include "machines/lvov/LvovScreen.h"
#include "machines/orion/OrionScreen.h"
#include "machines/pk8000/Pk8000Screen.h"
#include "machines/rkfamily/RkScreen.h"
#include "machines/spec/SpecScreen.h"

using namespace machinetest;

namespace {

struct BootRow {
    const char* name;                  // of the test case
    const char* configFile;            // as kadmi.conf declares it: family/machine.conf
    const char* option;                // kadmi.conf's command-line option for it
    std::vector<FirmwareFile> firmware; // shared test data -> program directory
    GlyphSet (*glyphs)();              // the font its screen is read with
    double seconds;                    // emulated time to let it greet
    std::vector<std::string> screen;   // lines on screen (blanks around them cut), in order
    int frameWidth;                    // of the rendered picture
    int frameHeight;
};

std::ostream& operator<<(std::ostream& out, const BootRow& row)
{
    return out << row.name;
}

// One row per machine. A new machine adds its row: the configuration file and
// option from kadmi.conf, its firmware files, how its font is read (the RK
// family's 8275 machines use rkGlyphs with their font file and lines a row),
// and the greeting and prompt its facts sheet gives.
const BootRow machines[] = {
    {"Rk86", "rk86/rk86.conf", "rk86",
     {{"rk86/mon32.bin", "rk86/mon32.bin"}, {"rk86/rk_font.bin", "rk86/rk_font.bin"}},
     [] { return rkGlyphs("rk86/rk_font.bin", 10); }, 2.0, {"РАДИО-86РК", "-->"}, 420, 288},
    // The greeting is in reverse video.
    {"Apogey", "apogey/apogey.conf", "apogey",
     {{"apogey/apogee.rom", "apogey/apogee.rom"}, {"apogey/apogee.fnt", "apogey/apogee.fnt"},
      {"apogey/apogee_extrom_romdisk.bin", "apogey/apogee_extrom_romdisk.bin"}},
     [] { return rkGlyphs("apogey/apogee.fnt", 10); }, 2.0, {"АПОГЕЙ БК-01", "==>"}, 420, 288},
    // The Mikro-80 takes either monitor under one name.
    {"Mikro80", "mikro80/mikro80.conf", "mikro80",
     {{"mikro80/monitor_from_disassembly.bin", "mikro80/monitor.bin"},
      {"mikro80/font_candidate.bin", "mikro80/font.bin"}, {"mikro80/romdisk.bin", "mikro80/romdisk.bin"}},
     [] { return rkGlyphs("mikro80/font_candidate.bin", 10); }, 2.0, {"*МИКРО/80* MONITOR", ">"}, 384, 320},
    {"Mikro80RkStyleMonitor", "mikro80/mikro80.conf", "mikro80",
     {{"mikro80/monitor1989.bin", "mikro80/monitor.bin"}, {"mikro80/font_candidate.bin", "mikro80/font.bin"},
      {"mikro80/romdisk.bin", "mikro80/romdisk.bin"}},
     [] { return rkGlyphs("mikro80/font_candidate.bin", 10); }, 4.0, {"М/80К DFFF", "-->"}, 384, 320},
    {"Ut88", "ut88/ut88.conf", "ut88",
     {{"ut88/ut88.rom", "ut88/ut88.rom"}, {"ut88/ut88_font_from_repo.bin", "ut88/font.bin"}},
     [] { return rkGlyphs("ut88/ut88_font_from_repo.bin", 10); }, 2.0, {"*ЮТ/88*", "=>"}, 384, 320},
    // The boot loader waits for a program on tape; a key of the top row and
    // Return lead on to the Monitor (tests/machines/spec).
    {"Spec", "spec/spec.conf", "spec", {{"spec/mister_orig_monitor_c000_cfff.bin", "spec/spec.rom"}},
     [] { return specGlyphs("spec/mister_orig_monitor_c000_cfff.bin"); }, 2.0, {"PROGRAM ?"}, 417, 288},
    // The Monitor asks for the date; Return leads on to RAMFOS (tests/machines/spec).
    {"SpecMx", "spec/specmx.conf", "specmx", {{"specmx/specimx.rom", "spec/specimx.rom"}},
     [] { return specMxGlyphs("specmx/specimx.rom"); }, 2.0, {"V3.1/дата:"}, 417, 288},
    // The monitor unpacks its font from the ROM; the ROM disk waits for R.
    {"Orion", "orion/orion.conf", "orion",
     {{"orion/m2_2rk.bin", "orion/m2_2rk.bin"}, {"orion/romdisk1.bin", "orion/romdisk1.bin"}},
     [] { return orionGlyphs("orion/m2_2rk.bin"); }, 2.0, {"ОРИОН-128.2", "=>"}, 384, 256},
    {"Pk8000", "pk8000/pk8000.conf", "pk8000", {{"pk8000/hobby.rom", "pk8000/hobby.rom"}}, pk8000Glyphs, 3.0,
     {"ПК8000 BASIC  1987  версия 1.2", "46873 Bytes free", "Ok"}, 261, 288},
    // After some six seconds of its start-up picture; the ROM's own font.
    {"Lvov", "lvov/lvov.conf", "lvov", {{"lvov/lviv.bin", "lvov/lviv.bin"}}, [] { return lvovtest::lvovGlyphs(); },
     8.0, {"BASIC 2.0  ПК-01 'ЛЬВIВ'", "GO"}, 256, 256},
};

std::string trimmed(const std::string& line)
{
    size_t first = line.find_first_not_of(' ');
    return first == std::string::npos ? "" : line.substr(first, line.find_last_not_of(' ') - first + 1);
}

// True when the expected lines appear in this order among the screen's lines,
// each compared as it looks in the machine's font.
bool showsInOrder(const std::vector<std::string>& lines, const std::vector<std::string>& expected,
                  const GlyphSet& glyphs)
{
    size_t next = 0;
    for (const std::string& line : lines)
        if (next < expected.size() && trimmed(line) == asDrawn(expected[next], glyphs))
            ++next;
    return next == expected.size();
}

class BootTable : public testing::TestWithParam<BootRow> {
protected:
    void TearDown() override { shipped.tearDown(); }
    ShippedMachine shipped;
};

} // namespace

TEST_P(BootTable, GreetsAndPromptsOnTheRenderedPicture)
{
    const BootRow& row = GetParam();
    if (!haveFirmware(row.firmware))
        GTEST_SKIP() << row.name << " firmware not found in " << KADMI_TESTDATA_DIR;
    const std::string configFile = row.configFile;
    ASSERT_NO_FATAL_FAILURE(shipped.prepare(configFile.substr(0, configFile.find('/')), row.firmware));
    ASSERT_NO_FATAL_FAILURE(shipped.start({std::string("-") + row.option}));
    const PlatformEntry* entry = shipped.emulation->getConfig()->findPlatform(shipped.machine->getName());
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->configFile, row.configFile);

    shipped.runSeconds(row.seconds);
    // As the program's frame step does: machines without a retrace render here.
    shipped.machine->draw();
    ASSERT_NE(shipped.machine->getRenderer(), nullptr);
    CrtFrame frame = shipped.machine->getRenderer()->getFrame();
    ASSERT_NE(frame.pixels, nullptr);
    const GlyphSet glyphs = row.glyphs();
    ASSERT_FALSE(glyphs.bytes.empty());
    std::vector<std::string> lines = readFrameText(frame, glyphs);
    EXPECT_TRUE(showsInOrder(lines, row.screen, glyphs)) << joinedLines(lines);
    EXPECT_EQ(frame.width, row.frameWidth);
    EXPECT_EQ(frame.height, row.frameHeight);
    EXPECT_EQ(recordingHost().log(), "");
}

INSTANTIATE_TEST_SUITE_P(Machines, BootTable, testing::ValuesIn(machines),
                         [](const testing::TestParamInfo<BootRow>& info) { return std::string(info.param.name); });
