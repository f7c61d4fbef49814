#pragma once
// Intel 8255 programmable peripheral interface, mode 0 only.
//
//   A1 A0  write                      read
//   0  0   port A latch (output)      port A (input) or its latch
//   0  1   port B latch (output)      port B (input) or its latch
//   1  0   port C latch (output bits) port C: input halves live, output halves latched
//   1  1   mode word / C bit set-reset  0xFF
//
// Mode word (bit 7 set): bit 4 A input, bit 3 C high input, bit 1 B input,
// bit 0 C low input; bits 6-5 and 2 select modes 1 and 2. A mode word always
// clears the latches; one that asks for mode 2 (bit 6) changes nothing else.
// Bit set/reset (bit 7 clear): bits 3-1 the bit of C, bit 0 its new value.
//
// Everything wired to the ports is the business of one Ppi8255Circuit.
// Not emulated: modes 1 and 2 with their strobe, acknowledge and interrupt
// lines (the ports work in mode 0 whatever bits 6-5 and 2 say).
#include <cstdint>

#include "core/AddressableDevice.h"

class Ppi8255Circuit;

class Ppi8255 : public AddressableDevice {
public:
    Ppi8255();

    void reset() override;
    bool setProperty(const std::string& propertyName, const PropertyValueList& values) override;

    void writeByte(int addr, uint8_t value) override;
    uint8_t readByte(int addr) override;

    static constexpr int portAReg = 0;
    static constexpr int portBReg = 1;
    static constexpr int portCReg = 2;
    static constexpr int controlReg = 3;
    static constexpr int regMask = 3;

    static constexpr uint8_t modeWordFlag = 0x80;   // control: mode word, else C bit set/reset
    static constexpr uint8_t modeMode2 = 0x40;      // mode word: port A in mode 2
    static constexpr uint8_t modeAInput = 0x10;
    static constexpr uint8_t modeCHiInput = 0x08;
    static constexpr uint8_t modeBInput = 0x02;
    static constexpr uint8_t modeCLoInput = 0x01;
    static constexpr uint8_t bitSetValue = 0x01;    // bit set/reset: the new bit value
    static constexpr int bitSetShift = 1;           // bit set/reset: bits 3-1 the bit number
    static constexpr int bitSetMask = 7;
    static constexpr uint8_t portCHiBits = 0xF0;
    static constexpr uint8_t portCLoBits = 0x0F;

private:
    void writeControl(uint8_t value);
    void writeModeWord(uint8_t value);
    void writeBitSetReset(uint8_t value);
    void writePortC(uint8_t value);
    uint8_t readPortC();
    uint8_t inputBitsOfC() const;

    Ppi8255Circuit* circuit = nullptr; // what the ports are wired to; none until "circuit"
    uint8_t latchA = 0;                // output latches, also the last input read
    uint8_t latchB = 0;
    uint8_t latchC = 0;
    bool portAIsInput = true;
    bool portBIsInput = true;
    bool portCHiIsInput = true;        // bits 7-4 of C
    bool portCLoIsInput = true;        // bits 3-0 of C
};
