// libFuzzer target of the RK SD controller: the input is what the machine's
// software does on a real 8255 in front of it, over a fixture directory that
// has links leading outside it. Whatever it does, nothing of the files
// outside may come back on port A.
//
// The input, one operation after another (op = a byte, n = its low six bits + 1):
//   00nnnnnn v     v written to port B (bit 5 of op set: to the control register)
//   01nnnnnn ...   the next n bytes sent as command bytes, each on port A with a strobe
//   10xxxxxx       the handshake's announcement, up to where a command is taken
//   11nnnnnn       n strobes, port A read after each
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "core/Emulation.h"
#include "core/PropertyValueList.h"
#include "devices/Ppi8255.h"
#include "devices/RkSdController.h"
#include "FuzzScratchDir.h"
#include "support/RecordingHost.h"

namespace fs = std::filesystem;

namespace {

constexpr std::string_view secretMarker = "HOST-SECRET";
constexpr uint8_t modeReceive = 0x90;
constexpr uint8_t modeSend = 0x80;

void check(bool condition)
{
    if (!condition)
        std::abort();
}

std::string rkFile(uint16_t start, std::string_view data)
{
    uint16_t end = static_cast<uint16_t>(start + data.size() - 1);
    std::string file = {'\xE6', static_cast<char>(start >> 8), static_cast<char>(start), static_cast<char>(end >> 8),
                        static_cast<char>(end)};
    return file + std::string(data) + std::string("\0\0\xE6\x12\x34", 5);
}

// The served directory "sd" with a boot ROM, a boot program, files and a
// sub-directory, and beside it the host's secrets, which links inside
// point at.
class Fixture {
public:
    Fixture()
    {
        std::string secret = std::string(secretMarker) + " of the host, not to be served";
        scratch.write("secret.txt", secret);
        scratch.write("secret.rk", rkFile(0x3000, secret));
        fs::create_directories(scratch.path("outside"));
        scratch.write("outside/inner.rk", rkFile(0x3000, secret));
        fs::create_directories(scratch.path("sd/BOOT"));
        fs::create_directories(scratch.path("sd/sub"));
        scratch.write("sd/BOOT/BOOT.RK", rkFile(0x0000, std::string(200, '\x3C')));
        scratch.write("sd/BOOT/SDBIOS.RK", rkFile(0xD000, "boot program of the card"));
        scratch.write("sd/GAME.RK", rkFile(0x0100, "a game in the served directory"));
        std::string text;
        for (int line = 0; line < 100; ++line)
            text += "line " + std::to_string(line) + " of a text file\r\n";
        scratch.write("sd/TEXT.TXT", text);
        scratch.write("sd/sub/NOTE.TXT", "a note");
        fs::create_symlink(scratch.path("secret.rk"), scratch.path("sd/out-link"));
        fs::create_symlink("../../secret.txt", scratch.path("sd/sub/up-link"));
        fs::create_symlink(scratch.path("outside"), scratch.path("sd/outdir"));
        fs::create_symlink("GAME.RK", scratch.path("sd/in-link"));
    }

    std::string served() const { return scratch.path("sd"); }

    // What the host's listing would give for these directories, links to
    // the outside included: the controller must leave them out itself.
    void setListings(const std::string& sdDir) const
    {
        for (const char* path : {"", "sub", "BOOT", "outdir"}) {
            std::vector<DirEntry> entries;
            std::error_code error;
            for (const auto& item : fs::directory_iterator(fs::path(served()) / path, error)) {
                DirEntry entry;
                entry.name = item.path().filename().string();
                entry.isDir = item.is_directory(error);
                entry.size = 0x1234;
                entry.year = 2024, entry.month = 5, entry.day = 17;
                entries.push_back(entry);
            }
            recordingHost().dirListings[sdDir + path] = entries;
        }
    }

private:
    FuzzScratchDir scratch;
};

class Machine {
public:
    Machine(RkSdController& controller, std::vector<uint8_t>& seen) : seen(seen)
    {
        ppi.setName("ppi");
        controller.setName("sd");
        check(ppi.setProperty("circuit", PropertyValueList("sd")));
        ppi.writeByte(Ppi8255::controlReg, modeReceive);
    }

    void portB(uint8_t value) { ppi.writeByte(Ppi8255::portBReg, value); }
    void strobe()
    {
        portB(0x20);
        portB(0x00);
    }
    void readPortA() { seen.push_back(ppi.readByte(Ppi8255::portAReg)); }

    void announce()
    {
        ppi.writeByte(Ppi8255::controlReg, modeReceive);
        for (uint8_t value : {0x44, 0x40, 0x00})
            portB(value);
        for (int i = 0; i < 3; ++i) {
            strobe();
            readPortA();
        }
    }
    void send(const uint8_t* bytes, size_t count)
    {
        ppi.writeByte(Ppi8255::controlReg, modeSend);
        for (size_t i = 0; i < count; ++i) {
            ppi.writeByte(Ppi8255::portAReg, bytes[i]);
            strobe();
        }
        ppi.writeByte(Ppi8255::controlReg, modeReceive);
        readPortA();
    }
    void receive(int count)
    {
        for (int i = 0; i < count; ++i) {
            strobe();
            readPortA();
        }
    }
    void raw(bool toControl, uint8_t value) { ppi.writeByte(toControl ? Ppi8255::controlReg : Ppi8255::portBReg, value); }

private:
    Ppi8255 ppi;
    std::vector<uint8_t>& seen;
};

void drive(Machine& machine, const uint8_t* data, size_t size)
{
    size_t i = 0;
    while (i < size) {
        uint8_t op = data[i++];
        int n = (op & 0x3F) + 1;
        switch (op >> 6) {
        case 0:
            if (i < size)
                machine.raw((op & 0x20) != 0, data[i++]);
            break;
        case 1: {
            size_t count = std::min(static_cast<size_t>(n), size - i);
            machine.send(data + i, count);
            i += count;
            break;
        }
        case 2:
            machine.announce();
            break;
        default:
            machine.receive(n);
            break;
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Fixture fixture;
    recordingHost().clear();
    std::vector<uint8_t> seen;
    {
        Emulation emulation(0, nullptr);
        emulation.setFrequency(16000000);
        auto* controller = new RkSdController(fixture.served());
        fixture.setListings(controller->getDir());
        {
            Machine machine(*controller, seen);
            drive(machine, data, size);
        }
        delete controller;
    }
    recordingHost().clear();
    std::string_view shown(reinterpret_cast<const char*>(seen.data()), seen.size());
    check(shown.find(secretMarker) == std::string_view::npos);
    return 0;
}
