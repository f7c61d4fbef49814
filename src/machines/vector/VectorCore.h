#pragma once
// The Vector's glue: the renderer's frame end raises RST 7 when the program
// has interrupts enabled, with the 16 extra clocks the acknowledge takes. A
// retrace that finds interrupts off is lost; one that comes during the
// instruction after EI is delivered when EI takes effect. Once per host frame
// the last built frame goes to the window (drawn up to the moment while the
// debugger holds the machine).
//
// Property: "crtRenderer" (the renderer).
#include "core/PlatformCore.h"

class CrtRenderer;
class Cpu8080Compatible;

class VectorCore : public PlatformCore {
public:
    static constexpr int frameRst = 7;
    static constexpr int acknowledgeClocks = 16;

    bool setProperty(const std::string& propertyName, const PropertyValueList& values) override;
    void reset() override;
    void vrtc(bool active) override;
    void inte(bool on) override;
    void draw() override;

    bool isIntPending() const { return intPending; }

private:
    Cpu8080Compatible* processor() const;
    void deliverInterrupt(Cpu8080Compatible* cpu);

    CrtRenderer* crtRenderer = nullptr; // not owned
    bool intPending = false;
    bool inteState = false; // the processor's last reported INTE
};
