#include "devices/Pit8253.h"

#include "host/SoundSource.h"

Pit8253::Pit8253()
{
    for (int i = 0; i < counterCount; ++i)
        counters[i] = new Pit8253Counter(i, clockDivider);
}

Pit8253::~Pit8253()
{
    // The samples due are taken while the counters that sources read exist.
    SoundSource::bringMixerUpToDate();
    for (Pit8253Counter* c : counters)
        delete c;
}

void Pit8253::setFrequency(int64_t hz)
{
    // The clocks so far count at the old rate.
    for (int i = 0; i < counterCount; ++i)
        prepareForAccess(i);
    AddressableDevice::setFrequency(hz);
    for (Pit8253Counter* c : counters)
        c->setClockDivider(clockDivider);
}

void Pit8253::reset()
{
    for (CounterPort& port : ports) {
        port.latchValue = 0;
        port.writeValue = 0;
    }
}

void Pit8253::updateAll()
{
    for (Pit8253Counter* c : counters)
        c->update();
}

void Pit8253::prepareForAccess(int index)
{
    counters[index]->prepareForAccess();
}

void Pit8253::writeByte(int addr, uint8_t value)
{
    const int reg = addr & regMask;
    if (reg == PIT_CONTROL)
        writeControl(value);
    else
        writeCount(reg, value);
}

uint8_t Pit8253::readByte(int addr)
{
    const int reg = addr & regMask;
    return reg == PIT_CONTROL ? 0xFF : readCount(reg);
}

void Pit8253::writeControl(uint8_t value)
{
    const int index = value >> counterShift;
    if (index >= counterCount)
        return;
    const auto access = static_cast<PitAccessMode>((value >> accessShift) & accessMask);
    if (access == PIT_LATCH) {
        latchCount(index);
        return;
    }
    CounterPort& port = ports[index];
    port.writeValue = 0;
    port.accessMode = access;
    port.latched = false;
    port.hiByteNext = access == PIT_HIGH_BYTE;
    int mode = (value >> modeShift) & modeMask;
    if (mode >= 6)
        mode -= 4; // 110 and 111 are modes 2 and 3
    counters[index]->setMode(mode);
}

void Pit8253::latchCount(int index)
{
    prepareForAccess(index);
    CounterPort& port = ports[index];
    port.latchValue = counters[index]->getCount();
    port.latched = true;
    // Read out in the counter's access mode, low byte first.
    port.hiByteNext = port.accessMode == PIT_HIGH_BYTE;
}

void Pit8253::writeCount(int index, uint8_t value)
{
    CounterPort& port = ports[index];
    if (port.hiByteNext) {
        port.writeValue = static_cast<uint16_t>(value << 8 | (port.writeValue & 0xFF));
        if (port.accessMode == PIT_LOW_HIGH)
            port.hiByteNext = false;
        counters[index]->setCounter(port.writeValue);
        return;
    }
    port.writeValue = static_cast<uint16_t>((port.writeValue & 0xFF00) | value);
    if (port.accessMode == PIT_LOW_HIGH) {
        port.hiByteNext = true;
        counters[index]->holdForHighByte();
    } else {
        counters[index]->setCounter(port.writeValue);
    }
}

uint8_t Pit8253::readCount(int index)
{
    prepareForAccess(index);
    CounterPort& port = ports[index];
    const uint16_t v = port.latched ? port.latchValue : counters[index]->getCount();
    const bool high = port.hiByteNext;
    if (port.accessMode == PIT_LOW_HIGH)
        port.hiByteNext = !port.hiByteNext;
    // A latch holds until it has been read out: both bytes of a two-byte
    // access (the latch command restarted the toggle at the low byte), else one.
    if (port.latched && (port.accessMode != PIT_LOW_HIGH || high))
        port.latched = false;
    return static_cast<uint8_t>(high ? v >> 8 : v & 0xFF);
}
