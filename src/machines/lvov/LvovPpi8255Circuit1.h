#pragma once
// The wiring of the Lvov's system 8255 (ports C0-C3):
//
//   port A  out  printer and expansion (not wired here)
//   port B  out  bits 6-0 the palette register; bit 7 speaker enable (not
//                modelled: the speaker is heard through the tape output)
//   port C  out  bit 0 tape out and sound, bit 1 memory map (0: the video
//                RAM at 4000-7FFF), bit 2 printer strobe (not wired)
//           in   bit 4 tape in
//
// Properties (offered to EmuObject first): "renderer" (LvovRenderer),
// "tapeSoundSource" (GeneralSoundSource), "mapper" (AddrSpaceMapper). A
// circuit without one of them skips that output.
#include "devices/Ppi8255Circuit.h"

class AddrSpaceMapper;
class GeneralSoundSource;
class LvovRenderer;

class LvovPpi8255Circuit1 : public Ppi8255Circuit {
public:
    static constexpr uint8_t paletteBits = 0x7F;
    static constexpr uint8_t tapeOutBit = 0x01;
    static constexpr int mapperShift = 1;
    static constexpr uint8_t tapeInBit = 0x10;

    bool setProperty(const std::string& propertyName, const PropertyValueList& values) override;

    uint8_t getPortC() override;
    void setPortB(uint8_t value) override;
    void setPortC(uint8_t value) override;

private:
    LvovRenderer* renderer = nullptr;               // not owned
    GeneralSoundSource* tapeSoundSource = nullptr; // not owned
    AddrSpaceMapper* mapper = nullptr;             // not owned
};
