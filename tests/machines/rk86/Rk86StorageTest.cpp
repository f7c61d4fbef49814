// The RK-86's optional storage devices, each switched on the way a user does
// it: its block of the shipped rk86.conf uncommented and its image or
// directory beside the program. The machine's bus at A000 then reaches the
// device as the machine's software would.
#include <cstdint>
#include <functional>
#include <vector>

#include "Rk86Machine.h"
#include "devices/AtaDrive.h"
#include "devices/RkSdController.h"
#include "devices/SdCard.h"

using namespace rk86test;

namespace {

using Bytes = std::vector<uint8_t>;

constexpr int portA = 0xA000, portB = 0xA001, portC = 0xA002, control = 0xA003;

class Rk86Storage : public Rk86Machine {
protected:
    void switchOn(const std::string& heading, int lines)
    {
        ASSERT_EQ(switchOnBlock(dir / "rk86" / "rk86.conf", heading), lines);
        start();
        bus = find<AddressableDevice>("addrSpace");
        ASSERT_NE(bus, nullptr);
        EXPECT_TRUE(recordingHost().log().empty()) << recordingHost().log();
    }
    void write(int address, uint8_t value) { bus->writeByte(address, value); }
    uint8_t read(int address) { return bus->readByte(address); }

    AddressableDevice* bus = nullptr;
};

TEST_F(Rk86Storage, NoneIsThereAsShipped)
{
    start();
    EXPECT_EQ(find<AtaDrive>("ataDrive"), nullptr);
    EXPECT_EQ(find<SdCard>("sdCard"), nullptr);
    EXPECT_EQ(find<RkSdController>("sdController"), nullptr);
}

TEST_F(Rk86Storage, TheAtaDriveIdentifiesItsImage)
{
    machinetest::writeBytes(dir / "rk86" / "ata.img", Bytes(64 * 512));
    ASSERT_NO_FATAL_FAILURE(switchOn("# ATA hard disk", 7));
    // Identify: the command on port C, a write strobe on register 7.
    write(control, 0x80);
    write(portC, AtaDrive::cmdIdentify);
    for (uint8_t value : {0x0F, 0x2F, 0x0F})
        write(portA, value);
    // Ports B and C in, the words read with read strobes on register 0.
    write(control, 0x8B);
    std::vector<int> words;
    for (int i = 0; i < 61; ++i) {
        write(portA, 0x08);
        write(portA, 0x48);
        words.push_back(read(portB) << 8 | read(portC));
    }
    EXPECT_EQ(words[0], 0x4000);
    EXPECT_EQ(words[27], 'K' << 8 | 'a');
    EXPECT_EQ(words[60], 0x4000); // 64 sectors, its bytes exchanged
}

// CMD0 and the card's answer, a byte a strobe.
Bytes resetCard(const std::function<uint8_t(uint8_t)>& exchange)
{
    Bytes answers;
    for (uint8_t out : {0x40, 0x00, 0x00, 0x00, 0x00, 0x95, 0xFF, 0xFF})
        answers.push_back(exchange(out));
    return answers;
}

TEST_F(Rk86Storage, TheSdCardAnswersThroughThe8255)
{
    machinetest::writeBytes(dir / "rk86" / "sdcard.img", Bytes(4096));
    ASSERT_NO_FATAL_FAILURE(switchOn("# SD card: a raw card image", 8));
    write(control, 0x90);
    Bytes answers = resetCard([this](uint8_t out) {
        write(portB, out);
        write(portC, 0x10);
        write(portC, 0x00);
        return read(portA);
    });
    EXPECT_EQ(answers, (Bytes{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x01}));
}

TEST_F(Rk86Storage, TheSdCardAnswersOnTheBus)
{
    machinetest::writeBytes(dir / "rk86" / "sdcard.img", Bytes(4096));
    ASSERT_NO_FATAL_FAILURE(switchOn("# SD card straight on the bus", 6));
    Bytes answers = resetCard([this](uint8_t out) {
        write(0xA000, out);
        return read(0xA000);
    });
    EXPECT_EQ(answers, (Bytes{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x01}));
}

TEST_F(Rk86Storage, TheRkSdControllerServesItsDirectory)
{
    std::filesystem::create_directories(dir / "rk86" / "sd" / "BOOT");
    Bytes boot(128);
    for (size_t i = 0; i < boot.size(); ++i)
        boot[i] = static_cast<uint8_t>(0xC3 + i);
    machinetest::writeBytes(dir / "rk86" / "sd" / "BOOT" / "BOOT.RK", boot);
    ASSERT_NO_FATAL_FAILURE(switchOn("# RK SD controller", 4));

    // The boot ROM on port A, addressed by port B.
    write(control, 0x90);
    write(portB, 0x05);
    EXPECT_EQ(read(portA), boot[5]);
    // The handshake, then VERSION.
    auto strobe = [this] {
        write(portB, 0x20);
        write(portB, 0x00);
    };
    for (uint8_t value : {0x44, 0x40, 0x00})
        write(portB, value);
    strobe();
    EXPECT_EQ(read(portA), 0x40);
    strobe();
    EXPECT_EQ(read(portA), 0x42);
    strobe();
    write(control, 0x80);
    write(portA, RKSD_VERSION);
    strobe();
    write(control, 0x90);
    std::string version;
    for (int i = 0; i < 17; ++i) {
        strobe();
        version += static_cast<char>(read(portA));
    }
    EXPECT_EQ(version, "\x01V1.0 (KADMI)    ");
}

} // namespace
