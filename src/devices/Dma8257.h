#pragma once
// Intel 8257 four-channel DMA controller, as the machines use it: the program
// sets each channel's address, count and transfer type and the mode register;
// a device (the 8275's row fetch, the floppy controller, a RAM refresher) asks
// for one byte at a time with dmaRequest, and every transfer charges its bus
// time to the processor.
//
//   A3-A0  write                         read
//   0,2,4,6  channel 0-3 address, low then high byte (flip-flop)
//   1,3,5,7  channel 0-3 count: bits 13-0 bytes - 1, bits 15-14 transfer type
//   8      mode register                 status: terminal-count flags 3-0, cleared by the read
//   9-15   ignored                       0xFF
//
// Mode: bits 3-0 enable channels 0-3, bit 6 stop a channel at terminal count,
// bit 7 auto-load (channel 3 holds the block that channel 2 reloads).
// Not emulated: priorities and rotating priority (mode bit 4), extended write
// (bit 5), the update flag (status bit 4 reads 0) and the DRQ/DACK/HRQ/HLDA
// handshake: a transfer happens exactly when a device asks for it.
#include <algorithm>
#include <cstdint>

#include "bus/AddrSpace.h"
#include "core/AddressableDevice.h"
#include "cpu/Cpu.h"


enum DmaTransferType {
    DMA_VERIFY = 0,           // no memory access
    DMA_MEMORY_TO_DEVICE = 1, // memory read, byte handed to the device
    DMA_DEVICE_TO_MEMORY = 2, // device's byte written to memory
    DMA_NO_TRANSFER = 3,
};

enum Dma8257Register {
    DMA_CH0_ADDR = 0,
    DMA_CH0_COUNT = 1,
    DMA_CH1_ADDR = 2,
    DMA_CH1_COUNT = 3,
    DMA_CH2_ADDR = 4,
    DMA_CH2_COUNT = 5,
    DMA_CH3_ADDR = 6,
    DMA_CH3_COUNT = 7,
    DMA_MODE_STATUS = 8,
};

class Dma8257 : public AddressableDevice {
public:
    static constexpr int numChannels = 4;

    Dma8257();

    void reset() override;
    bool setProperty(const std::string& propertyName, const PropertyValueList& values) override;

    void writeByte(int addr, uint8_t value) override;
    uint8_t readByte(int addr) override;

    // One byte transfer on the channel for a device. clock is the requester's
    // time when this transfer opens a burst of bus cycles, 0 otherwise. False,
    // with nothing done, when the channel is not enabled.
    bool dmaRequest(int channel, uint8_t& data, uint64_t clock);
    // dmaRequest with its most frequent case inline: a memory-to-device byte
    // of an enabled channel from a page of plain memory, neither the block's
    // last byte nor the one before an auto-load.
    bool dmaRequestInline(int channel, uint8_t& data, uint64_t clock);

    // Whether the last transfer reached nothing but plain memory (or no memory
    // at all): then it had no effect on any other device beyond the processor's
    // charge, and a requester may run its next cycle at once when it is due
    // before every other device.
    bool lastTransferWasPlain() const { return lastPlain; }
    // For a requester that takes several transfers at once: the plain memory
    // the channel's next transfers read, as many bytes as lie in one page of
    // the bus's plain memory before the block's last byte (0 unless the
    // channel is an enabled memory-to-device one). takePlainRun makes the
    // first n of them n transfers, each charged as a further cycle of a burst.
    int plainRun(int channel, const uint8_t*& bytes);
    void takePlainRun(int channel, int n);
    // n transfers on the channel for a requester that moves no data of its
    // own (a memory refresh), each as dmaRequest with a scratch byte and
    // clock 0 makes it; answers how many were made (fewer once the channel
    // is off).
    int dmaRequests(int channel, int n);
    // What each further cycle of a burst charges the processor.
    int cycleCharge() const { return cpu ? saturatedTicks(int64_t{dmaClocksPerTransfer} * clockDivider) : 0; }
    // The processor charged for the transfers, or null.
    Cpu* getCpu() const { return cpu; }

private:
    static constexpr int regMask = 15;
    static constexpr int lastChannelReg = DMA_CH3_COUNT;
    static constexpr uint8_t modeTcStop = 0x40;
    static constexpr uint8_t modeAutoLoad = 0x80;
    static constexpr uint8_t statusTcBits = 0x0F;
    static constexpr uint16_t countBits = 0x3FFF;
    static constexpr uint16_t typeBits = 0xC000;
    static constexpr int typeShift = 14;
    static constexpr int autoLoadChannel = 2;   // reloaded from the next one
    static constexpr int reloadChannel = 3;
    static constexpr int dmaClocksPerTransfer = 4;

    void writeChannelReg(int reg, uint8_t value);
    uint8_t readChannelReg(int reg);
    uint8_t readMemory(uint16_t addr);
    void chargeBusTime(uint64_t clock);
    static void setHalf(uint16_t& word, bool low, uint8_t value);
    // A DMA clock far slower than the master clock has a divider whose four
    // clocks overflow the processor's int charge; the charge stops at its limit.
    static int saturatedTicks(int64_t ticks) { return ticks > INT32_MAX ? INT32_MAX : static_cast<int>(ticks); }

    AddressableDevice* addrSpace = nullptr; // the memory transfers read and write
    DirectPageBus* bus = nullptr;           // addrSpace when it has direct pages: its plain memory is read in place
    Cpu* cpu = nullptr;                     // charged for the bus cycles; may be null
    uint16_t channelAddr[numChannels] = {};
    uint16_t channelCount[numChannels] = {}; // count in bits 13-0, type in 15-14
    uint8_t mode = 0;
    uint8_t dmaStatus = 0;                  // terminal-count flags of channels 0-3
    bool lowByteNext = true;                // the byte flip-flop
    bool lastPlain = false;                 // see lastTransferWasPlain
};

inline bool Dma8257::dmaRequestInline(int channel, uint8_t& data, uint64_t clock)
{
    const uint8_t* bytes = nullptr;
    if (plainRun(channel, bytes) == 0)
        return dmaRequest(channel, data, clock);
    data = *bytes;
    --channelCount[channel];
    ++channelAddr[channel];
    lastPlain = true;
    chargeBusTime(clock);
    return true;
}

inline int Dma8257::plainRun(int channel, const uint8_t*& bytes)
{
    if (static_cast<unsigned>(channel) >= numChannels || !(mode & (1 << channel)) || !bus)
        return 0;
    const uint16_t count = channelCount[channel];
    const int left = count & countBits; // transfers before the last one
    if ((count >> typeShift) != DMA_MEMORY_TO_DEVICE || left == countBits)
        return 0;
    const uint16_t addr = channelAddr[channel];
    const uint8_t* page = bus->directReadPages()[addr >> AddrSpace::directPageBits];
    if (!page)
        return 0;
    const int inPage = addr & AddrSpace::directPageMask;
    bytes = page + inPage;
    return std::min(left, AddrSpace::directPageSize - inPage);
}

inline void Dma8257::takePlainRun(int channel, int n)
{
    channelAddr[channel] = static_cast<uint16_t>(channelAddr[channel] + n);
    channelCount[channel] = static_cast<uint16_t>(channelCount[channel] - n);
    lastPlain = true;
    if (cpu)
        cpu->addClocks(cycleCharge(), n);
}
