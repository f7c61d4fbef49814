#include "devices/Dma8257.h"

#include "bus/AddrSpace.h"
#include "core/PropertyParsers.h"
#include "cpu/Cpu.h"

Dma8257::Dma8257() = default;

void Dma8257::reset()
{
    for (int c = 0; c < numChannels; ++c) {
        channelAddr[c] = 0;
        channelCount[c] = 0;
    }
    mode = 0;
    dmaStatus = 0;
    lowByteNext = true;
}

bool Dma8257::setProperty(const std::string& propertyName, const PropertyValueList& values)
{
    if (AddressableDevice::setProperty(propertyName, values))
        return true;
    if (propertyName == "addrSpace") {
        if (!borrowObject(values[0], addrSpace))
            return false;
        bus = dynamic_cast<DirectPageBus*>(addrSpace);
        if (bus && !bus->hasDirectPages())
            bus = nullptr;
        return true;
    }
    if (propertyName == "cpu") {
        return borrowObject(values[0], cpu);
    }
    return false;
}

void Dma8257::setHalf(uint16_t& word, bool low, uint8_t value)
{
    if (low)
        word = static_cast<uint16_t>((word & 0xFF00) | value);
    else
        word = static_cast<uint16_t>((word & 0x00FF) | (value << 8));
}

void Dma8257::writeByte(int addr, uint8_t value)
{
    int reg = addr & regMask;
    if (reg <= lastChannelReg) {
        writeChannelReg(reg, value);
    } else if (reg == DMA_MODE_STATUS) {
        mode = value;
        lowByteNext = true;
    }
}

uint8_t Dma8257::readByte(int addr)
{
    int reg = addr & regMask;
    if (reg <= lastChannelReg)
        return readChannelReg(reg);
    if (reg == DMA_MODE_STATUS) {
        uint8_t value = dmaStatus;
        dmaStatus &= ~statusTcBits;
        return value;
    }
    return 0xFF;
}

void Dma8257::writeChannelReg(int reg, uint8_t value)
{
    int channel = reg >> 1;
    bool isCount = reg & 1;
    uint16_t* regs = isCount ? channelCount : channelAddr;
    setHalf(regs[channel], lowByteNext, value);
    // With auto-load, channel 3 shadows what the program writes to channel 2,
    // keeping the block that channel 2 reloads at its terminal count.
    if (channel == autoLoadChannel && (mode & modeAutoLoad))
        setHalf(regs[reloadChannel], lowByteNext, value);
    lowByteNext = !lowByteNext;
}

uint8_t Dma8257::readChannelReg(int reg)
{
    int channel = reg >> 1;
    uint16_t word = (reg & 1) ? channelCount[channel] : channelAddr[channel];
    uint8_t value = lowByteNext ? static_cast<uint8_t>(word) : static_cast<uint8_t>(word >> 8);
    lowByteNext = !lowByteNext;
    return value;
}

bool Dma8257::dmaRequest(int channel, uint8_t& data, uint64_t clock)
{
    if (channel < 0 || channel >= numChannels || !(mode & (1 << channel)))
        return false;

    bool autoLoad = channel == autoLoadChannel && (mode & modeAutoLoad);
    if (autoLoad && (channelCount[autoLoadChannel] & countBits) == countBits) {
        channelAddr[autoLoadChannel] = channelAddr[reloadChannel];
        channelCount[autoLoadChannel] = channelCount[reloadChannel];
    }

    uint16_t& count = channelCount[channel];
    count = static_cast<uint16_t>((count & typeBits) | ((count - 1) & countBits));

    lastPlain = true;
    switch (count >> typeShift) {
    case DMA_MEMORY_TO_DEVICE:
        data = readMemory(channelAddr[channel]);
        break;
    case DMA_DEVICE_TO_MEMORY:
        lastPlain = false;
        if (addrSpace)
            addrSpace->writeByte(channelAddr[channel], data);
        break;
    default:
        break;
    }
    ++channelAddr[channel];

    // A block programmed with count n moves n + 1 bytes: the count wraps to all
    // ones on its last byte.
    if ((count & countBits) == countBits) {
        dmaStatus |= static_cast<uint8_t>(1 << channel);
        if ((mode & modeTcStop) && !autoLoad)
            mode &= static_cast<uint8_t>(~(1 << channel));
    }

    chargeBusTime(clock);
    return true;
}

int Dma8257::dmaRequests(int channel, int n)
{
    // A verify or idle block of an enabled channel that stays short of its
    // terminal count moves only its address and count, whatever the number
    // of cycles: taken at once, the processor charged for every one.
    const bool enabled = channel >= 0 && channel < numChannels && (mode & (1 << channel));
    const bool reloads = channel == autoLoadChannel && (mode & modeAutoLoad);
    if (enabled && !reloads && n > 0) {
        uint16_t& count = channelCount[channel];
        const int type = count >> typeShift;
        const int left = count & countBits; // the cycles before the terminal one
        if ((type == DMA_VERIFY || type == DMA_NO_TRANSFER) && n <= left) {
            count = static_cast<uint16_t>((count & typeBits) | (left - n));
            channelAddr[channel] = static_cast<uint16_t>(channelAddr[channel] + n);
            lastPlain = true;
            if (cpu)
                cpu->addClock(saturatedTicks(int64_t{n} * dmaClocksPerTransfer * clockDivider));
            return n;
        }
    }
    int made = 0;
    uint8_t scratch = 0;
    for (int i = 0; i < n; ++i)
        made += dmaRequest(channel, scratch, 0);
    return made;
}

uint8_t Dma8257::readMemory(uint16_t addr)
{
    // Screen refresh reads RAM thousands of times a frame: through the bus's
    // page of plain memory when it has one, as the processor does.
    if (bus) {
        if (const uint8_t* page = bus->directReadPages()[addr >> AddrSpace::directPageBits])
            return page[addr & AddrSpace::directPageMask];
    }
    lastPlain = false;
    return addrSpace ? addrSpace->readByte(addr) : 0xFF;
}

void Dma8257::chargeBusTime(uint64_t clock)
{
    if (!cpu)
        return;
    // The first cycle of a burst waits for the processor to finish its current
    // clock period before the bus is handed over.
    int cpuDivider = cpu->getClockDivider();
    int wait = 0;
    if (clock != 0) {
        int rest = static_cast<int>(clock % static_cast<uint64_t>(cpuDivider));
        wait = rest == 0 ? 0 : cpuDivider - rest;
    }
    cpu->addClock(saturatedTicks(int64_t{wait} + int64_t{dmaClocksPerTransfer} * clockDivider));
}
