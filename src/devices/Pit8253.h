#pragma once
// Intel 8253 programmable interval timer: three 16-bit down counters on one
// clock, programmed through a control register.
//
//   A1 A0  write                  read
//   0  0   counter 0 count        counter 0 count (or its latch)
//   0  1   counter 1 count        counter 1 count (or its latch)
//   1  0   counter 2 count        counter 2 count (or its latch)
//   1  1   control word           0xFF
//
// Control word: bits 7-6 the counter (3: ignored), bits 5-4 the access mode
// (0 latches the count, 1 low byte, 2 high byte, 3 low then high byte), bits
// 3-1 the mode (6 and 7 are 2 and 3), bit 0 BCD counting. Reads and writes
// share one low/high toggle per counter.
//
// Not emulated: BCD counting (always binary), and the counting of modes 1, 2,
// 4 and 5, whose outputs stay high. The counters are not scheduled; each is
// brought up to the current time whenever it is touched (Pit8253Counter).
#include <cstdint>

#include "core/AddressableDevice.h"
#include "devices/Pit8253Counter.h"

enum PitAccessMode {
    PIT_LATCH = 0,
    PIT_LOW_BYTE = 1,
    PIT_HIGH_BYTE = 2,
    PIT_LOW_HIGH = 3,
};

enum Pit8253Register {
    PIT_COUNTER0 = 0,
    PIT_COUNTER1 = 1,
    PIT_COUNTER2 = 2,
    PIT_CONTROL = 3,
};

class Pit8253 : public AddressableDevice {
public:
    static constexpr int counterCount = 3;

    Pit8253();
    ~Pit8253() override;

    void setFrequency(int64_t hz) override;
    // Forgets latched and half-written values; modes, counts and access modes stay.
    void reset() override;
    void writeByte(int addr, uint8_t value) override;
    uint8_t readByte(int addr) override;

    void updateAll();
    Pit8253Counter& counter(int index) { return *counters[index]; }

    static constexpr int regMask = 3;
    static constexpr int counterShift = 6;    // control word: bits 7-6 the counter
    static constexpr int accessShift = 4;     // bits 5-4 the access mode
    static constexpr int accessMask = 3;
    static constexpr int modeShift = 1;       // bits 3-1 the mode
    static constexpr int modeMask = 7;

private:
    // What the bus side of a counter holds between accesses.
    struct CounterPort {
        uint16_t latchValue = 0;
        bool latched = false;
        uint16_t writeValue = 0; // the count being written, byte by byte
        PitAccessMode accessMode = PIT_LATCH;
        bool hiByteNext = false;
    };

    void writeControl(uint8_t value);
    void latchCount(int index);
    void writeCount(int index, uint8_t value);
    uint8_t readCount(int index);
    void prepareForAccess(int index);

    Pit8253Counter* counters[counterCount];
    CounterPort ports[counterCount];
};
