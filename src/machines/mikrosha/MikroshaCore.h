#pragma once
// The Mikrosha's glue: the 8275 starts a vertical retrace and the frame it has
// just decoded is rendered; once per host frame the last rendered frame goes
// to the window. INTE drives nothing on this machine.
//
// Property: "crtRenderer" (a Crt8275Renderer). Without it the calls that need
// it do nothing.
#include "core/PlatformCore.h"

class Crt8275Renderer;

class MikroshaCore : public PlatformCore {
public:
    bool setProperty(const std::string& propertyName, const PropertyValueList& values) override;

    void vrtc(bool active) override;
    void draw() override;

private:
    Crt8275Renderer* crtRenderer = nullptr; // not owned
};
