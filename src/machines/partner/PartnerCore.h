#pragma once
// The Partner's glue:
//
// - RST 6 at every vertical retrace. A retrace that finds interrupts disabled
//   leaves the request pending, and it is taken when the program enables them
//   again (the processor's INTE output rises).
// - The beeper: port C bit 1 of the keyboard 8255 low sounds it, chopped by
//   bit 2 of the 8275's line counter (four scan lines on, four off). The
//   scan lines are listened to only while it is asked to sound, so a quiet
//   machine's raster passes whole character rows; the chopping starts with
//   the row after the one under way when the beeper is switched on.
// - Both screens: the text screen is rendered at each retrace, and the colour
//   graphics module's overlay too while the module has it switched on; once
//   per host frame the text goes to the window with the overlay over it.
//
// Properties: "crtRenderer", "mcpgCrtRenderer" (renderers), "mcpgSelector"
// (PartnerMcpgSelector), "cpu" (an 8080), "beepSoundSource" (a
// GeneralSoundSource). Whatever is missing is left out: no interrupt without a
// processor, no overlay without its renderer and selector.
#include "core/PlatformCore.h"

class Cpu8080Compatible;
class CrtRenderer;
class GeneralSoundSource;
class PartnerMcpgSelector;

class PartnerCore : public PlatformCore {
public:
    static constexpr int retraceRst = 6;
    static constexpr int beepGateLineBit = 0x04;

    bool setProperty(const std::string& propertyName, const PropertyValueList& values) override;
    void reset() override { intPending = false; }

    void vrtc(bool active) override;
    void hrtc(bool active, int lineCounter) override;
    void inte(bool on) override;
    void draw() override;

    // Port C bit 1 of the keyboard 8255: the beeper sounds while it is low.
    void setBeep(bool bit);

    bool isIntPending() const { return intPending; }
    // What the beeper is given: port C asks for sound and the gate is open.
    bool isBeeperSounding() const { return beepLevel && beepGate; }

private:
    bool mcpgShown() const;
    void updateBeeper();

    Cpu8080Compatible* cpu = nullptr;          // not owned
    CrtRenderer* crtRenderer = nullptr;        // not owned
    CrtRenderer* mcpgCrtRenderer = nullptr;    // not owned
    PartnerMcpgSelector* mcpgSelector = nullptr; // not owned
    GeneralSoundSource* beepSoundSource = nullptr; // not owned
    bool beepGate = false;  // the line counter lets the beeper through
    bool beepLevel = false; // port C asks for sound
    bool beepOut = false;   // what the sound source was last given
    bool intPending = false;
};
