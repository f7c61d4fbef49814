/*
 * Checks a parallel port chip by the calls it makes on the circuit wired to its ports. The fixture
 * joins the chip to a recording circuit. Tests write control words and port bytes, then compare
 * the recorded call strings, in order, with the expected ones and look at what reads return. Since
 * the log only grows, a test must clear it, directly or through the fixture's mode helper, before
 * checking calls from a later step. The last two tests do without the recorder and cover a chip
 * with no circuit and the plain circuit class.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/PropertyValueList.h"
#include "devices/Ppi8255.h"
#include "devices/Ppi8255Circuit.h"
#include "support/TestEmulation.h"

namespace {

// A circuit that writes down every call the chip makes and answers reads with
// fixed port values.
class RecordingCircuit : public Ppi8255Circuit {
public:
    std::vector<std::string> calls;
    // The values differ, so a read of the wrong port shows. Port C's halves, A and 5, differ too,
    // which lets tests tell a live half from a latched one.
    uint8_t inA = 0x11, inB = 0x22, inC = 0xA5;

    uint8_t getPortA() override { calls.push_back("getA"); return inA; }
    uint8_t getPortB() override { calls.push_back("getB"); return inB; }
    uint8_t getPortC() override { calls.push_back("getC"); return inC; }
    void setPortA(uint8_t v) override { calls.push_back("setA " + hex(v)); }
    void setPortB(uint8_t v) override { calls.push_back("setB " + hex(v)); }
    void setPortC(uint8_t v) override { calls.push_back("setC " + hex(v)); }
    void setPortAMode(bool in) override { calls.push_back(std::string("modeA ") + (in ? "in" : "out")); }
    void setPortBMode(bool in) override { calls.push_back(std::string("modeB ") + (in ? "in" : "out")); }
    void setPortCLoMode(bool in) override { calls.push_back(std::string("modeCLo ") + (in ? "in" : "out")); }
    void setPortCHiMode(bool in) override { calls.push_back(std::string("modeCHi ") + (in ? "in" : "out")); }

    // Gives two uppercase digits, so 0 becomes "00"; the expected call strings rely on this exact
    // form.
    static std::string hex(uint8_t v)
    {
        char text[8];
        std::snprintf(text, sizeof text, "%02X", v);
        return text;
    }
};

constexpr int portA = 0, portB = 1, portC = 2, control = 3;

class Ppi8255Fixture : public testing::Test {
protected:
    // The circuit needs its name before the chip can find it by that name. Neither the wiring nor
    // the reset leaves a call in the log, as the first test relies on when it expects an empty
    // one.
    void SetUp() override
    {
        circuit = new RecordingCircuit;
        circuit->setName("wiring");
        ppi = new Ppi8255;
        ASSERT_TRUE(ppi->setProperty("circuit", PropertyValueList("wiring")));
        ppi->reset();
    }
    // Drops the calls the control word itself causes, so that a test sees only what follows.
    void mode(uint8_t word)
    {
        ppi->writeByte(control, word);
        circuit->calls.clear();
    }

    TestEmulation emulation;
    RecordingCircuit* circuit = nullptr; // both deleted with the emulation
    Ppi8255* ppi = nullptr;
};

TEST_F(Ppi8255Fixture, AfterResetPortAIsInput)
{
    ppi->writeByte(portA, 0x5A);
    EXPECT_TRUE(circuit->calls.empty());
    EXPECT_EQ(ppi->readByte(portA), 0x11);
    EXPECT_EQ(circuit->calls, std::vector<std::string>{"getA"});
}

TEST_F(Ppi8255Fixture, ModeWordTellsDirectionsAndZerosInOrder)
{
    ppi->writeByte(control, 0x82); // A out, B in, C out
    // Port B is told its direction and then sent 00 even though it becomes an input.
    std::vector<std::string> expected = {"modeA out", "setA 00", "modeB in", "setB 00",
                                         "modeCLo out", "modeCHi out", "setC 00"};
    EXPECT_EQ(circuit->calls, expected);

    circuit->calls.clear();
    ppi->writeByte(portA, 0x5A);
    ppi->writeByte(portB, 0x66); // input: ignored
    EXPECT_EQ(ppi->readByte(portA), 0x5A);
    EXPECT_EQ(ppi->readByte(portB), 0x22);
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments. No "getA" appears because an output port is read from its latch.
    EXPECT_EQ(circuit->calls, (std::vector<std::string>{"setA 5A", "getB"}));
}

TEST_F(Ppi8255Fixture, Mode2WordOnlyClearsLatches)
{
    mode(0x80); // all output
    ppi->writeByte(portA, 0x12);
    ppi->writeByte(portC, 0x34);
    circuit->calls.clear();
    ppi->writeByte(control, 0xC0);
    EXPECT_TRUE(circuit->calls.empty());
    EXPECT_EQ(ppi->readByte(portA), 0x00); // still output, latch cleared
    EXPECT_EQ(ppi->readByte(portC), 0x00);
    EXPECT_TRUE(circuit->calls.empty());
}

TEST_F(Ppi8255Fixture, PortCWriteKeepsOnlyOutputHalves)
{
    mode(0x88); // C high input, the rest output
    ppi->writeByte(portC, 0xFF);
    EXPECT_EQ(circuit->calls, std::vector<std::string>{"setC 0F"});
    // The halves come from different places: A0 from the circuit and 0F from the latch give AF.
    circuit->calls.clear();
    // The read combines the live high half with the latched low half.
    EXPECT_EQ(ppi->readByte(portC), (0xA5 & 0xF0) | 0x0F);
    EXPECT_EQ(circuit->calls, std::vector<std::string>{"getC"});
}

TEST_F(Ppi8255Fixture, PortCBothHalvesInputIgnoresWritesAndBitSets)
{
    mode(0x89); // both halves of C input
    ppi->writeByte(portC, 0xFF);
    ppi->writeByte(control, 0x07);
    ppi->writeByte(control, 0x0F);
    EXPECT_TRUE(circuit->calls.empty());
    EXPECT_EQ(ppi->readByte(portC), 0xA5);
}

TEST_F(Ppi8255Fixture, BitSetResetSendsTheWholeLatch)
{
    mode(0x80);
    // With bit 7 clear, bits 3-1 of the word pick the port C bit and bit 0 is its new value: 07 is
    // bit 3 to 1, 06 is bit 3 to 0.
    ppi->writeByte(control, 0x07); // bit 3 set
    ppi->writeByte(control, 0x0F); // bit 7 set
    ppi->writeByte(control, 0x06); // bit 3 cleared
    EXPECT_EQ(circuit->calls, (std::vector<std::string>{"setC 08", "setC 88", "setC 80"}));
}

TEST_F(Ppi8255Fixture, BitSetResetCarriesInputBitsReadBefore)
{
    mode(0x88); // C high input
    ppi->readByte(portC);          // latches 0xA0 in the high half
    circuit->calls.clear();
    ppi->writeByte(control, 0x0F); // bit 7 is in the input half: ignored
    EXPECT_TRUE(circuit->calls.empty());
    ppi->writeByte(control, 0x01); // bit 0 set
    // The A0 kept from the read joins the new bit 0, giving A1.
    EXPECT_EQ(circuit->calls, std::vector<std::string>{"setC A1"});
}

TEST_F(Ppi8255Fixture, ControlReadsFF)
{
    EXPECT_EQ(ppi->readByte(control), 0xFF);
    // The low two bits of 0x1237 are 3, the control address.
    EXPECT_EQ(ppi->readByte(0x1237), 0xFF); // only A1-A0 decoded
    EXPECT_TRUE(circuit->calls.empty());
}

TEST(Ppi8255, WithoutCircuitInputsReadZeroAndOutputsLatch)
{
    TestEmulation emulation;
    Ppi8255 ppi;
    EXPECT_FALSE(ppi.setProperty("circuit", PropertyValueList("nobody")));
    EXPECT_EQ(ppi.readByte(portA), 0);
    ppi.writeByte(control, 0x80);
    ppi.writeByte(portB, 0x42);
    EXPECT_EQ(ppi.readByte(portB), 0x42);
    EXPECT_FALSE(ppi.setProperty("addrMask", PropertyValueList("3")));
}

TEST(Ppi8255Circuit, DefaultPortsReadBackWhatWasSet)
{
    TestEmulation emulation;
    Ppi8255Circuit circuit;
    circuit.setPortA(1);
    circuit.setPortB(2);
    circuit.setPortC(3);
    EXPECT_EQ(circuit.getPortA(), 1);
    EXPECT_EQ(circuit.getPortB(), 2);
    EXPECT_EQ(circuit.getPortC(), 3);
}

} // namespace
