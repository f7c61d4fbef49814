// The RK SD controller as the machine's software drives it: through a real
// 8255 (mode words included), the handshake on port B and the bytes on port
// A, over a fixture directory. The directory is the host's: nothing outside
// it may be listed, read or run, whatever name the machine sends.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "bus/AddrSpace.h"
#include "bus/Ram.h"
#include "core/ObjectFactory.h"
#include "core/PropertyValueList.h"
#include "devices/Ppi8255.h"
#include "devices/RkFileLoader.h"
#include "devices/RkSdController.h"
#include "support/RecordingHost.h"
#include "DiskFiles.h"

using namespace disktest;
namespace fs = std::filesystem;

namespace {

// Port A in (answers) or out (command bytes); ports B and C out throughout.
constexpr uint8_t modeReceive = 0x90;
constexpr uint8_t modeSend = 0x80;

Bytes operator+(Bytes a, const Bytes& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

Bytes text(const std::string& s)
{
    return Bytes(s.begin(), s.end());
}

// An RK tape file: sync byte, header, data, filler, trailer.
Bytes rkFile(uint16_t start, const Bytes& data, bool sync = true)
{
    uint16_t end = static_cast<uint16_t>(start + data.size() - 1);
    Bytes file;
    if (sync)
        file.push_back(0xE6);
    file = file + Bytes{static_cast<uint8_t>(start >> 8), static_cast<uint8_t>(start), static_cast<uint8_t>(end >> 8),
                        static_cast<uint8_t>(end)};
    return file + data + Bytes{0x00, 0x00, 0xE6, 0x12, 0x34};
}

Bytes counting(size_t size, uint8_t seed)
{
    Bytes bytes(size);
    for (size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<uint8_t>(seed + i);
    return bytes;
}

class RkSdFixture : public testing::Test {
protected:
    void SetUp() override
    {
        sd = scratch.path + "/sd";
        fs::create_directories(sd + "/BOOT");
        fs::create_directories(sd + "/sub");
        bootRom = counting(200, 0x80);
        writeFile(sd + "/BOOT/BOOT.RK", bootRom);
        bios = rkFile(0xD000, counting(40, 1));
        writeFile(sd + "/BOOT/SDBIOS.RK", bios);
        // The file of the example: E6 00 10 00 1F, 16 bytes, two checksum bytes.
        game = Bytes{0xE6, 0x00, 0x10, 0x00, 0x1F} + counting(16, 0xA0) + Bytes{0x55, 0xAA};
        writeFile(sd + "/GAME.RK", game);
    }

    void attach()
    {
        EmuObject* made = ObjectFactory::instance().create("RkSdController", PropertyValueList(sd));
        controller = dynamic_cast<RkSdController*>(made);
        ASSERT_NE(controller, nullptr);
        // A name of its own each time, so that the new 8255 finds the new controller.
        std::string name = "sd" + std::to_string(++attached);
        controller->setName(name);
        ppi = new Ppi8255;
        ASSERT_TRUE(ppi->setProperty("circuit", PropertyValueList(name)));
        ppi->reset();
        mode(modeReceive);
    }

    void mode(uint8_t value) { ppi->writeByte(Ppi8255::controlReg, value); }
    void portB(uint8_t value) { ppi->writeByte(Ppi8255::portBReg, value); }
    uint8_t portA() { return ppi->readByte(Ppi8255::portAReg); }
    void strobe()
    {
        portB(0x20);
        portB(0x00);
    }

    // The handshake up to where the controller takes the command.
    void announce()
    {
        mode(modeReceive);
        portB(0x44);
        portB(0x40);
        portB(0x00);
        strobe();
        EXPECT_EQ(portA(), 0x40);
        strobe();
        EXPECT_EQ(portA(), 0x42);
        strobe();
    }
    void send(const Bytes& bytes)
    {
        mode(modeSend);
        for (uint8_t byte : bytes) {
            ppi->writeByte(Ppi8255::portAReg, byte);
            strobe();
        }
        mode(modeReceive);
    }
    Bytes receive(size_t count)
    {
        Bytes answer;
        for (size_t i = 0; i < count; ++i) {
            strobe();
            answer.push_back(portA());
        }
        return answer;
    }
    // One command and the first count bytes of its answer.
    Bytes ask(const Bytes& command, size_t count)
    {
        announce();
        send(command);
        return receive(count);
    }
    Bytes withName(uint8_t code, const std::string& name) { return Bytes{code} + text(name) + Bytes{0}; }

    // What the host's listing gives for sd/path: the entries named, as they
    // are on disk, all dated 2000-01-01 00:00:00 unless dated here.
    void list(const std::string& path, const std::vector<std::string>& names,
              const std::map<std::string, DirEntry>& dated = {})
    {
        std::vector<DirEntry> entries;
        for (const std::string& name : names) {
            DirEntry entry;
            auto known = dated.find(name);
            if (known != dated.end())
                entry = known->second;
            else
                entry.year = 2000, entry.month = 1, entry.day = 1;
            entry.name = name;
            fs::path file = fs::path(sd) / path / name;
            entry.isDir = fs::is_directory(file);
            std::error_code error;
            entry.size = entry.isDir ? 0 : static_cast<uint32_t>(fs::file_size(file, error));
            entries.push_back(entry);
        }
        recordingHost().dirListings[controller->getDir() + path] = entries;
    }
    static Bytes entry(const std::string& name11, uint8_t attribute, uint32_t size, uint16_t time = 0,
                       uint16_t date = (2000 - 1980) << 9 | 1 << 5 | 1)
    {
        Bytes bytes = Bytes{'E'} + text(name11) + Bytes{attribute};
        for (int i = 0; i < 4; ++i)
            bytes.push_back(static_cast<uint8_t>(size >> (8 * i)));
        return bytes + Bytes{static_cast<uint8_t>(time), static_cast<uint8_t>(time >> 8), static_cast<uint8_t>(date),
                             static_cast<uint8_t>(date >> 8)};
    }

    ScratchDir scratch;
    TestEmulation emulation;
    std::string sd;
    Bytes bootRom, bios, game;
    RkSdController* controller = nullptr; // both deleted with the emulation
    Ppi8255* ppi = nullptr;
    int attached = 0;
};

TEST_F(RkSdFixture, TheHandshakeLeadsToTheCommandAndStartsAgainOnStrayWrites)
{
    ASSERT_NO_FATAL_FAILURE(attach());
    portB(0x44);
    portB(0x40);
    portB(0x00);
    // Bit 5 alone is no strobe and no stray write: the handshake waits.
    portB(0x20);
    portB(0x00);
    EXPECT_EQ(portA(), 0x40);
    strobe();
    EXPECT_EQ(portA(), 0x42);

    // In the middle, a write with any of bits 4-0 set starts again.
    portB(0x44);
    portB(0x40);
    portB(0x00);
    portB(0x01);
    strobe();
    EXPECT_EQ(portA(), bootRom[0]);
    // A wrong second value does too.
    portB(0x44);
    portB(0x40);
    portB(0x02);
    strobe();
    EXPECT_EQ(portA(), bootRom[0]);
}

TEST_F(RkSdFixture, PortBAddressesTheBootRomAtAnyTime)
{
    ASSERT_NO_FATAL_FAILURE(attach());
    // The file's first 128 bytes as they are, header included.
    for (int address : {0x05, 0x00, 0x7F, 0x85})
    {
        portB(static_cast<uint8_t>(address));
        EXPECT_EQ(portA(), bootRom[address & 0x7F]) << address;
    }
    EXPECT_EQ(controller->getPortB(), 0xFF);
    EXPECT_EQ(controller->getPortC(), 0xFF);

    // Without the file the ROM reads FF; a link to a file outside is no boot ROM either.
    fs::remove(sd + "/BOOT/BOOT.RK");
    writeFile(scratch.path + "/outside.rk", counting(128, 0));
    fs::create_symlink(scratch.path + "/outside.rk", sd + "/BOOT/BOOT.RK");
    ASSERT_NO_FATAL_FAILURE(attach());
    portB(0x05);
    EXPECT_EQ(portA(), 0xFF);
}

TEST_F(RkSdFixture, VersionBootAndRunAnswerAsTheMachineExpects)
{
    ASSERT_NO_FATAL_FAILURE(attach());
    EXPECT_EQ(ask({1}, 17), Bytes{0x01} + text("V1.0 (KADMI)    "));

    Bytes run = Bytes{0x47, 0x10, 0x00, 0x4F, 0x10, 0x00} + counting(16, 0xA0) + Bytes{0x44};
    EXPECT_EQ(ask(withName(2, "GAME.RK"), run.size()), run);
    // Past the answer the strobes show nothing more of it.
    EXPECT_EQ(receive(1), Bytes{bootRom[0]});

    Bytes boot = Bytes{0x47, 0x00, 0xD0, 0x4F, 40, 0x00} + counting(40, 1) + Bytes{0x44};
    EXPECT_EQ(ask({0}, boot.size()), boot);

    // Refused files: one checksum byte short, a sync header, missing.
    writeFile(sd + "/SHORT.RK", Bytes(game.begin(), game.end() - 1));
    writeFile(sd + "/SYNC.RK", Bytes{0xE6, 0xE6, 0xE6, 0x00, 0x10} + Bytes(20));
    for (const char* name : {"SHORT.RK", "SYNC.RK", "NONE.RK"})
        EXPECT_EQ(ask(withName(2, name), 1), Bytes{0x04}) << name;
    fs::remove(sd + "/BOOT/SDBIOS.RK");
    EXPECT_EQ(ask({0}, 1), Bytes{0x04});
}

TEST_F(RkSdFixture, RunSendsWhatTheFileLoaderLoads)
{
    // A block with filler and a second block after it: only the first is sent.
    Bytes data = counting(300, 0x33);
    Bytes file = rkFile(0x2345, data) + rkFile(0x4000, counting(10, 0));
    writeFile(sd + "/TWO.RK", file);
    ASSERT_NO_FATAL_FAILURE(attach());
    Bytes answer = ask(withName(2, "TWO.RK"), 7 + data.size());

    Ram ram(0x10000);
    AddrSpace bus;
    bus.setName("bus");
    bus.addRange(0, 0xFFFF, &ram, 0);
    RkFileLoader loader;
    ASSERT_TRUE(loader.setProperty("addrSpace", PropertyValueList("bus")));
    ASSERT_TRUE(loader.loadFile(sd + "/TWO.RK", false));
    int start = answer[1] | answer[2] << 8;
    int length = answer[4] | answer[5] << 8;
    EXPECT_EQ(start, 0x2345);
    ASSERT_EQ(length, 300);
    Bytes loaded(ram.getBuffer() + start, ram.getBuffer() + start + length);
    EXPECT_EQ(Bytes(answer.begin() + 6, answer.end() - 1), loaded);
    EXPECT_EQ(answer.back(), 0x44);
}

TEST_F(RkSdFixture, OpenSeekAndReadReassembleAFile)
{
    std::string content;
    for (int line = 0; line < 200; ++line)
        content += "line " + std::to_string(line) + " of the text file\r\n";
    writeFile(sd + "/sub/TEXT.TXT", text(content));
    ASSERT_NO_FATAL_FAILURE(attach());

    EXPECT_EQ(ask(Bytes{4, 0} + text("sub/TEXT.TXT") + Bytes{0}, 1), Bytes{0x43});
    std::string read;
    for (;;) {
        Bytes head = ask({6, 0x99, 0x01}, 3); // 409 bytes at a time
        ASSERT_EQ(head[0], 0x4F);
        int n = head[1] | head[2] << 8;
        Bytes rest = receive(static_cast<size_t>(n) + 1);
        EXPECT_EQ(rest.back(), 0x44);
        read.append(rest.begin(), rest.end() - 1);
        if (n == 0)
            break;
    }
    EXPECT_EQ(read, content);

    // From the end: the last 0x20 bytes, of which a read of 0x100 gets all.
    // A seek has no answer of its own: the last one comes again.
    EXPECT_EQ(ask({5, 2, 0xE0, 0xFF, 0xFF, 0xFF}, 4), (Bytes{0x4F, 0x00, 0x00, 0x44}));
    Bytes tail = text(content.substr(content.size() - 0x20));
    EXPECT_EQ((ask({6, 0x00, 0x01}, 4 + 0x20)), (Bytes{0x4F, 0x20, 0x00} + tail + Bytes{0x44}));
    EXPECT_EQ(ask({6, 0x00, 0x01}, 4), (Bytes{0x4F, 0x00, 0x00, 0x44}));
    // From the start and from the position.
    ask({5, 0, 10, 0, 0, 0}, 0);
    ask({5, 1, 5, 0, 0, 0}, 0);
    EXPECT_EQ((ask({6, 4, 0}, 8)), (Bytes{0x4F, 4, 0} + text(content.substr(15, 4)) + Bytes{0x44}));

    // Before the start or past the end nothing is readable, and no offset wraps.
    for (Bytes seek : {Bytes{5, 0, 0xFB, 0xFF, 0xFF, 0xFF}, Bytes{5, 0, 0xFF, 0xFF, 0xFF, 0x7F},
                       Bytes{5, 0, 0x00, 0x00, 0x00, 0x80}, Bytes{5, 3, 1, 0, 0, 0}}) {
        ask(seek, 0);
        EXPECT_EQ(ask({6, 0xFF, 0xFF}, 4), (Bytes{0x4F, 0x00, 0x00, 0x44})) << int(seek[2]);
    }
    // Whence 100 to 102 are refused.
    for (uint8_t whence : {100, 101, 102})
        EXPECT_EQ(ask({5, whence, 0, 0, 0, 0}, 1), Bytes{0x0C}) << int(whence);
}

TEST_F(RkSdFixture, OpenRefusesOtherModesAndMissingFiles)
{
    ASSERT_NO_FATAL_FAILURE(attach());
    EXPECT_EQ(ask(Bytes{4, 1} + text("GAME.RK") + Bytes{0}, 1), Bytes{0x0C});
    EXPECT_EQ(ask(Bytes{4, 0} + text("GAME.RK") + Bytes{0}, 1), Bytes{0x43});
    EXPECT_EQ(ask(Bytes{4, 0} + text("NONE.TXT") + Bytes{0}, 1), Bytes{0x04});
    // The file that was open before is closed too.
    EXPECT_EQ(ask({6, 0x10, 0}, 4), (Bytes{0x4F, 0x00, 0x00, 0x44}));
    // An empty file opens and reads nothing.
    writeFile(sd + "/EMPTY", {});
    EXPECT_EQ(ask(Bytes{4, 0} + text("EMPTY") + Bytes{0}, 1), Bytes{0x43});
    EXPECT_EQ(ask({6, 0x10, 0}, 4), (Bytes{0x4F, 0x00, 0x00, 0x44}));
}

TEST_F(RkSdFixture, FilesLargerThanTheLimitAreNotRead)
{
    fs::path big = sd + "/BIG.BIN";
    writeFile(big.string(), {});
    fs::resize_file(big, RkSdController::maxFileSize + 1);
    fs::path limit = sd + "/LIMIT.BIN";
    writeFile(limit.string(), {});
    fs::resize_file(limit, RkSdController::maxFileSize);
    ASSERT_NO_FATAL_FAILURE(attach());
    EXPECT_EQ(ask(Bytes{4, 0} + text("BIG.BIN") + Bytes{0}, 1), Bytes{0x04});
    EXPECT_EQ(ask(withName(2, "BIG.BIN"), 1), Bytes{0x04});
    EXPECT_EQ(ask(Bytes{4, 0} + text("LIMIT.BIN") + Bytes{0}, 1), Bytes{0x43});
    ask({5, 2, 0xFC, 0xFF, 0xFF, 0xFF}, 0);
    EXPECT_EQ(ask({6, 0x10, 0}, 8), (Bytes{0x4F, 4, 0, 0, 0, 0, 0, 0x44}));
}

TEST_F(RkSdFixture, NoNameLeadsOutOfTheDirectory)
{
    const Bytes secret = rkFile(0x3000, text("SECRET OF THE HOST"));
    writeFile(scratch.path + "/secret.rk", secret);
    fs::create_directories(scratch.path + "/outside");
    writeFile(scratch.path + "/outside/inner.rk", secret);
    fs::create_symlink(scratch.path + "/secret.rk", sd + "/link-out");
    fs::create_symlink("../../secret.rk", sd + "/sub/relative-out");
    fs::create_symlink(scratch.path + "/outside", sd + "/linkdir");
    fs::create_symlink(scratch.path + "/nothing-yet", sd + "/dangling");
    fs::create_symlink("GAME.RK", sd + "/inlink");
    ASSERT_NO_FATAL_FAILURE(attach());

    const std::string names[] = {
        "../secret.rk", "/etc/passwd", scratch.path + "/secret.rk", "\\secret.rk", "a\\..\\b", "sub\\GAME.RK",
        "C:x", "C:secret.rk", "link-out", "sub/relative-out", "linkdir/inner.rk", "sub/../../secret.rk",
        "sub/../GAME.RK", "..", "sub/..", std::string(1, '\0'), "sub", "dangling",
    };
    for (const std::string& name : names) {
        EXPECT_EQ(ask(withName(2, name), 1), Bytes{0x04}) << "RUN " << name;
        EXPECT_EQ(ask(Bytes{4, 0} + text(name) + Bytes{0}, 1), Bytes{0x04}) << "OPEN " << name;
        EXPECT_EQ(ask({6, 0xFF, 0x00}, 4), (Bytes{0x4F, 0x00, 0x00, 0x44})) << "READ after " << name;
    }
    for (const char* path : {"..", "../", "/", "/etc", "linkdir", "C:", "sub/../..", "sub\\.."})
        EXPECT_EQ(ask(Bytes{3} + text(path) + Bytes{0, 0, 0}, 1), Bytes{0x04}) << "DIR " << path;

    // A link that stays inside is followed.
    EXPECT_EQ(ask(withName(2, "inlink"), 3), (Bytes{0x47, 0x10, 0x00}));
    // The listing leaves out every link that leads outside, or nowhere.
    list("", {"GAME.RK", "link-out", "linkdir", "dangling", "inlink"});
    EXPECT_EQ(ask({3, 0, 0, 0}, 2 * 21 + 1),
              entry("GAME    RK ", 0, static_cast<uint32_t>(game.size())) +
                  entry("INLINK     ", 0, static_cast<uint32_t>(game.size())) + Bytes{'C'});
}

TEST_F(RkSdFixture, DirListsEightThreeNamesWithSizesTimesAndDates)
{
    for (const char* name : {"readme.txt", "a.b.c", "toolongname.com", "photo.jpeg", "a.b.c.d", "\xD1\x84.txt"})
        writeFile(sd + "/sub/" + name, counting(100, 0));
    writeFile(sd + "/sub/readme.txt", counting(0x12345, 0));
    fs::create_directories(sd + "/sub/games");
    ASSERT_NO_FATAL_FAILURE(attach());

    DirEntry stamped;
    stamped.year = 2021, stamped.month = 3, stamped.day = 4;
    stamped.hour = 12, stamped.minute = 34, stamped.second = 56;
    list("sub", {"readme.txt", "a.b.c", "toolongname.com", "photo.jpeg", "a.b.c.d", "\xD1\x84.txt", "games"},
         {{"readme.txt", stamped}});
    Bytes answer = ask(Bytes{3} + text("sub") + Bytes{0, 0, 0}, 3 * 21 + 1);
    EXPECT_EQ(answer, entry("README  TXT", 0, 0x12345, 0x645C, 0x5264) + entry("A       B.C", 0, 100) +
                          entry("GAMES      ", 0x10, 0) + Bytes{'C'});
    // The time and date bytes of the example, low byte first.
    EXPECT_EQ(Bytes(answer.begin() + 17, answer.begin() + 21), (Bytes{0x5C, 0x64, 0x64, 0x52}));

    // A directory that is not there lists nothing.
    EXPECT_EQ(ask(Bytes{3} + text("none") + Bytes{0, 0, 0}, 1), Bytes{'C'});
}

TEST_F(RkSdFixture, AListingGoesOnWhereTheCountStopped)
{
    const std::vector<std::string> names = {"ONE", "TWO", "THREE", "FOUR", "FIVE"};
    for (const std::string& name : names)
        writeFile(sd + "/sub/" + name, {});
    ASSERT_NO_FATAL_FAILURE(attach());
    list("sub", names);
    list("sub/", names);
    auto named = [](const std::string& name) { return entry(name + std::string(11 - name.size(), ' '), 0, 0); };
    EXPECT_EQ(ask(Bytes{3} + text("sub") + Bytes{0, 2, 0}, 2 * 21 + 1), named("ONE") + named("TWO") + Bytes{'C'});
    EXPECT_EQ(ask(Bytes{3, ':', 0, 0, 0}, 3 * 21 + 1),
              named("THREE") + named("FOUR") + named("FIVE") + Bytes{'C'});
    EXPECT_EQ(ask(Bytes{3, ':', 0, 0, 0}, 1), Bytes{'C'});
    // A new listing starts from the beginning again.
    EXPECT_EQ(ask(Bytes{3} + text("sub/") + Bytes{0, 1, 0}, 21 + 1), named("ONE") + Bytes{'C'});
}

TEST_F(RkSdFixture, OtherCommandsAreRefusedAtOnce)
{
    ASSERT_NO_FATAL_FAILURE(attach());
    struct Case {
        uint8_t command;
        uint8_t status;
    };
    for (Case c : {Case{7, 0x02}, Case{8, 0x02}, Case{9, 0x0C}, Case{0xFF, 0x0C}}) {
        announce();
        mode(modeSend);
        ppi->writeByte(Ppi8255::portAReg, c.command);
        strobe();
        // What the controller puts on port A at once (a mode word that turns
        // port A round is a write of port B, which shows the boot ROM).
        EXPECT_EQ(controller->getPortA(), c.status) << int(c.command);
        mode(modeReceive);
        // No answer follows: the handshake has started again.
        strobe();
        EXPECT_EQ(portA(), bootRom[0]) << int(c.command);
    }
    // A command that never ends is cut off after 500 bytes.
    Bytes endless = Bytes{2} + Bytes(499, 'A');
    announce();
    send(endless + Bytes{'A'});
    EXPECT_EQ(receive(1), Bytes{0x0B});
}

TEST(RkSdControllerFactory, AnEmptyDirectoryNameServesNothing)
{
    TestEmulation emulation;
    EXPECT_EQ(ObjectFactory::instance().create("RkSdController", PropertyValueList("")), nullptr);
    EXPECT_NE(recordingHost().log().find("must be named"), std::string::npos);
    RkSdController controller("");
    EXPECT_EQ(controller.getDir(), "");
}

} // namespace
