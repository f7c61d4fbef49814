#pragma once
// The first 8255 of the Mikrosha (at C000-C7FF): the RK-86's keyboard wiring
// with ports A and B in each other's roles, the tape, and the sound gates.
//
//   port A  in   row data: a held key in a selected row reads 0
//   port B  out  keyboard scan: a 0 bit selects a row          (reads 0xFF)
//   port C  in   bits 7-5 Shift, Ctrl, Rus/Lat (0 while held), bit 4 tape in
//           out  bit 0 tape out, bit 1 counter 2's output to the speaker,
//                bit 2 counter 2's GATE
//
// Property "pit" (a Pit8253, after "rkKeyboard" and "tapeSoundSource") wires
// the timer and makes the speaker's sound source; set again, it replaces that
// source. Without a timer port C drives the tape only.
#include "machines/rkfamily/RkPpi8255Circuit.h"

class MikroshaPit8253SoundSource;
class Pit8253;

class MikroshaPpi8255Circuit : public RkPpi8255Circuit {
public:
    static constexpr uint8_t speakerBit = 0x02;
    static constexpr uint8_t timerGateBit = 0x04;

    ~MikroshaPpi8255Circuit() override;

    bool setProperty(const std::string& propertyName, const PropertyValueList& values) override;

    uint8_t getPortA() override;
    uint8_t getPortB() override;
    void setPortA(uint8_t value) override;
    void setPortB(uint8_t value) override;
    void setPortC(uint8_t value) override;

    void attachPit(Pit8253* timer);
    MikroshaPit8253SoundSource* getSoundSource() const { return soundSource; }

private:
    Pit8253* pit = nullptr;                            // not owned
    MikroshaPit8253SoundSource* soundSource = nullptr; // owned
};
