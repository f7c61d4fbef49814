// The Mikrosha's first 8255: the keyboard on swapped ports, the tape, and the
// speaker made of timer counter 2 behind two port C bits, heard through the
// sound mixer's samples; and the second 8255's choice of character set.
#include <gtest/gtest.h>

#include <vector>

#include "core/PlatformCore.h"
#include "devices/Crt8275Renderer.h"
#include "devices/Pit8253.h"
#include "devices/Ppi8255.h"
#include "host/GeneralSoundSource.h"
#include "host/PalAudio.h"
#include "host/SoundMixer.h"
#include "host/SoundRing.h"
#include "machines/MiniMachine.h"
#include "machines/mikrosha/MikroshaPit8253SoundSource.h"
#include "machines/mikrosha/MikroshaPpi8255Circuit.h"
#include "machines/rkfamily/RkKeyboard.h"
#include "support/QueuedSamples.h"

using namespace machinetest;

namespace {

constexpr int portA = 0, portB = 1, portC = 2, control = 3;
// A input (row data), B output (scan), C high input (modifiers, tape), C low output.
constexpr uint8_t keyboardMode = 0x98;
constexpr uint8_t tapeBit = 0x01, speakerBit = 0x02, gateBit = 0x04;
constexpr int sounder = 2; // the timer's counter wired to the speaker
constexpr int steadyHigh = 4096; // the share of an output high all along

class MikroshaCircuitTest : public testing::Test {
protected:
    // The processor only keeps time moving between the sound mixer's samples.
    MiniMachine m{"MikroshaCore core\n"
                  "Cpu8080 cpu\n"
                  "GeneralSoundSource tape\n"
                  "RkKeyboard keyboard\n"
                  "keyboard.matrix = mikrosha\n"
                  "Pit8253 pit\n"
                  "pit.frequency = 2000000\n"
                  "Pit8253 otherPit\n"
                  "MikroshaPpi8255Circuit circuit\n"
                  "circuit.rkKeyboard = &keyboard\n"
                  "circuit.tapeSoundSource = &tape\n"
                  "circuit.pit = &pit\n"
                  "Ppi8255 ppi\n"
                  "ppi.circuit = &circuit\n"};
    RkKeyboard* keyboard = m.find<RkKeyboard>("keyboard");
    Ppi8255* ppi = m.find<Ppi8255>("ppi");
    Pit8253* pit = m.find<Pit8253>("pit");
    MikroshaPpi8255Circuit* circuit = m.find<MikroshaPpi8255Circuit>("circuit");
    SoundMixer* mixer = theEmulation->getSoundMixer();

    void SetUp() override
    {
        ASSERT_TRUE(keyboard && ppi && pit && circuit && mixer);
        ASSERT_EQ(recordingHost().log(), "");
        ppi->writeByte(control, keyboardMode);
    }
    // Counter 2 in mode 1 holds its output high, gate or not.
    void holdCounterTwoHigh() { pit->writeByte(control, 0xB2); }
    uint8_t scan(uint8_t rows)
    {
        ppi->writeByte(portB, rows);
        return ppi->readByte(portA);
    }
    // Runs until the mixer has taken the next sample, a few ticks past it.
    void runPastASample()
    {
        const uint64_t due = mixer->getNextSampleTime();
        while (mixer->getNextSampleTime() == due)
            m.emulation->runTicks(4);
    }
    // Runs past the next sample and collects the samples after it.
    void startSamplesAtASample()
    {
        runPastASample();
        palSoundRing().start();
    }
    void runSamples(int n)
    {
        for (int i = 0; i < n; ++i)
            runPastASample();
    }
};

TEST_F(MikroshaCircuitTest, PortBSelectsTheRowsAndPortAReadsThem)
{
    const struct {
        MachineKey key;
        uint8_t scan;
        uint8_t rowData;
    } cases[] = {
        {MK_SPACE, 0xFE, 0xFE},     {MK_SPACE, 0xFD, 0xFF},     {MK_SPACE, 0x00, 0xFE},
        {MK_A, 0xFD, 0xEF},         {MK_F5, 0x7F, 0xFD},        {MK_BACKSPACE, 0x7F, 0x7F},
        {MK_BACKSPACE, 0xFF, 0xFF},
    };
    for (const auto& c : cases) {
        keyboard->setKeyState(c.key, true);
        EXPECT_EQ(scan(c.scan), c.rowData) << "key " << c.key << " scan " << int(c.scan);
        keyboard->setKeyState(c.key, false);
        EXPECT_EQ(scan(c.scan), 0xFF);
    }
    // Port A's latch does not reach the keyboard: only port B scans.
    keyboard->setKeyState(MK_SPACE, true);
    ppi->writeByte(portB, 0xFF);
    circuit->setPortA(0x00);
    EXPECT_EQ(ppi->readByte(portA), 0xFF);
    EXPECT_EQ(circuit->getPortB(), 0xFF);
}

TEST_F(MikroshaCircuitTest, ModifiersReadOnPortCHighBits)
{
    const struct {
        MachineKey key;
        uint8_t high; // port C bits 7-4, the tape input low
    } cases[] = {{MK_NONE, 0xE0}, {MK_SHIFT, 0x60}, {MK_CTRL, 0xA0}, {MK_RUSLAT, 0xC0}};
    for (const auto& c : cases) {
        keyboard->setKeyState(c.key, true);
        EXPECT_EQ(ppi->readByte(portC) & 0xF0, c.high) << c.key;
        keyboard->setKeyState(c.key, false);
    }
}

TEST_F(MikroshaCircuitTest, PortCBitZeroIsTheTapeOutput)
{
    auto* tape = m.find<GeneralSoundSource>("tape");
    PlatformCore* core = m.platform->getCore();
    ASSERT_TRUE(tape && core);
    ppi->writeByte(portC, tapeBit | speakerBit);
    EXPECT_TRUE(core->getTapeOut());
    tape->sampleValue();
    m.emulation->runTicks(100); // less than a sample
    EXPECT_EQ(tape->sampleValue(), GeneralSoundSource::fullLevel);
    ppi->writeByte(portC, speakerBit);
    EXPECT_FALSE(core->getTapeOut());
}

TEST_F(MikroshaCircuitTest, EveryPortCWriteAddsTheCountersShareOnceMore)
{
    // Counter 2's share is the whole interval, added by each port C write
    // with the speaker on and by the sample.
    holdCounterTwoHigh();
    startSamplesAtASample();
    ppi->writeByte(portC, gateBit | speakerBit); // opens the speaker: adds nothing yet
    runSamples(1);
    m.emulation->runTicks(20);
    ppi->writeByte(portC, gateBit | speakerBit);
    m.emulation->runTicks(20);
    ppi->writeByte(portC, gateBit | speakerBit);
    runSamples(1);
    runSamples(1);
    EXPECT_EQ(queuedSamples(), (std::vector<int16_t>{steadyHigh, 3 * steadyHigh, steadyHigh}));
}

TEST_F(MikroshaCircuitTest, SpeakerBitClearSilencesFromTheNextSample)
{
    holdCounterTwoHigh();
    ppi->writeByte(portC, gateBit | speakerBit);
    startSamplesAtASample();
    m.emulation->runTicks(20);
    // The interval's share so far is taken as the speaker closes.
    ppi->writeByte(portC, gateBit);
    runSamples(3);
    EXPECT_EQ(queuedSamples(), (std::vector<int16_t>{steadyHigh, 0, 0}));
}

TEST_F(MikroshaCircuitTest, PortCBitTwoGatesCounterTwo)
{
    // Mode 3, count 10: a square wave of 5 clocks high and 5 low, about half
    // of each sample high. With the gate closed it stops, its output high.
    pit->writeByte(control, 0xB6);
    pit->writeByte(sounder, 10);
    pit->writeByte(sounder, 0);
    ppi->writeByte(portC, gateBit | speakerBit);
    startSamplesAtASample();
    runSamples(4);
    ppi->writeByte(portC, speakerBit);
    runSamples(1);
    const uint16_t stoppedAt = pit->counter(sounder).getCount();
    runSamples(3);
    EXPECT_EQ(pit->counter(sounder).getCount(), stoppedAt);
    const std::vector<int16_t> samples = queuedSamples();
    ASSERT_EQ(samples.size(), 8u);
    for (int i = 0; i < 4; ++i) {
        EXPECT_GT(samples[i], steadyHigh / 3) << i;
        EXPECT_LT(samples[i], steadyHigh * 2 / 3) << i;
    }
    for (int i = 5; i < 8; ++i)
        EXPECT_EQ(samples[i], steadyHigh) << i;
}

TEST_F(MikroshaCircuitTest, SecondTimerReplacesTheSpeakersSource)
{
    MikroshaPit8253SoundSource* first = circuit->getSoundSource();
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(circuit->setProperty("pit", PropertyValueList{"m.otherPit"}));
    EXPECT_NE(circuit->getSoundSource(), nullptr);
    EXPECT_TRUE(m.find<Pit8253>("otherPit")->counter(sounder).isExternallyClocked());
    // A refused name keeps the source there is.
    MikroshaPit8253SoundSource* second = circuit->getSoundSource();
    EXPECT_FALSE(circuit->setProperty("pit", PropertyValueList{"m.keyboard"}));
    EXPECT_EQ(circuit->getSoundSource(), second);
    // One source in the mixer: a steady counter's share once a sample, not twice.
    m.find<Pit8253>("otherPit")->writeByte(control, 0xB2);
    ppi->writeByte(portC, gateBit | speakerBit);
    startSamplesAtASample();
    runSamples(2);
    EXPECT_EQ(queuedSamples(), (std::vector<int16_t>{steadyHigh, steadyHigh}));
}

TEST(MikroshaCircuitWithoutParts, WithoutTimerOrKeyboardThePortsStillAnswer)
{
    MiniMachine m("MikroshaCore core\n"
                  "MikroshaPpi8255Circuit circuit\n"
                  "Ppi8255 ppi\n"
                  "ppi.circuit = &circuit\n");
    auto* ppi = m.find<Ppi8255>("ppi");
    auto* circuit = m.find<MikroshaPpi8255Circuit>("circuit");
    ASSERT_TRUE(ppi && circuit);
    EXPECT_EQ(circuit->getSoundSource(), nullptr);
    ppi->writeByte(control, keyboardMode);
    ppi->writeByte(portB, 0x00);
    EXPECT_EQ(ppi->readByte(portA), 0xFF);
    ppi->writeByte(portC, tapeBit | speakerBit | gateBit);
    EXPECT_TRUE(m.platform->getCore()->getTapeOut());
}

TEST(MikroshaPpi2CircuitTest, PortBBitSevenChoosesTheSecondCharacterSet)
{
    MiniMachine m("MikroshaRenderer renderer\n"
                  "MikroshaPpi2Circuit circuit\n"
                  "circuit.crtRenderer = &renderer\n"
                  "Ppi8255 ppi\n"
                  "ppi.circuit = &circuit\n");
    auto* ppi = m.find<Ppi8255>("ppi");
    auto* renderer = m.find<Crt8275Renderer>("renderer");
    ASSERT_TRUE(ppi && renderer);
    ppi->writeByte(control, 0x80); // every port output
    EXPECT_FALSE(renderer->getFontBank());
    ppi->writeByte(portB, 0x80);
    EXPECT_TRUE(renderer->getFontBank());
    EXPECT_EQ(ppi->readByte(portB), 0x80);
    ppi->writeByte(portB, 0x7F);
    EXPECT_FALSE(renderer->getFontBank());
    ppi->writeByte(control, 0x0F); // port C bit 7 set: not the bank
    EXPECT_FALSE(renderer->getFontBank());
    ppi->writeByte(portB, 0xFF);
    m.platform->reset();
    EXPECT_FALSE(renderer->getFontBank());
}

} // namespace
