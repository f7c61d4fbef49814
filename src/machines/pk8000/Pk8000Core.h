#pragma once
// The PK8000's glue: the video circuit raises the frame interrupt at the
// retrace, which the processor takes as RST 7 when its interrupts are enabled;
// otherwise it stays pending until they are. Acknowledging it costs the
// processor a few clocks more than the RST itself: 7 while the beam draws a
// narrow line (modes 0 and 3), else 5; a pending interrupt taken later, 7.
// The renderer builds its frames as the beam runs; once per host frame the
// last one goes to the window.
//
// Property: "crtRenderer" (a Pk8000Renderer).
#include "core/PlatformCore.h"

class Cpu8080Compatible;
class Pk8000Renderer;

class Pk8000Core : public PlatformCore {
public:
    static constexpr int frameRst = 7;
    static constexpr int narrowAckClocks = 7;
    static constexpr int wideAckClocks = 5;
    static constexpr int pendingAckClocks = 7;

    bool setProperty(const std::string& propertyName, const PropertyValueList& values) override;
    void reset() override { intPending = false; }

    void vrtc(bool active) override;
    void inte(bool on) override;
    void draw() override;

    bool isIntPending() const { return intPending; }

private:
    Cpu8080Compatible* processor() const;
    // RST 7 with its acknowledge clocks, when the processor takes interrupts.
    bool deliver(int ackClocks);

    Pk8000Renderer* crtRenderer = nullptr; // not owned
    bool intPending = false;
};
