#pragma once
// What the glue of the RK family's 8275 machines shares: the 8275 starts a
// vertical retrace and the frame it has just decoded is rendered; once per
// host frame the last rendered frame goes to the window. Each machine's core
// adds what its INTE output and its other lines drive.
//
// Property: "crtRenderer", of the renderer class the machine's core needs
// (any CrtRenderer, or a Crt8275Renderer where the core switches its font).
// Without it the calls that need it do nothing.
#include "core/PlatformCore.h"

class Crt8275Renderer;
class CrtRenderer;

template <class Renderer>
class RkFamilyCore : public PlatformCore {
public:
    bool setProperty(const std::string& propertyName, const PropertyValueList& values) override;

    void vrtc(bool active) override;
    void draw() override;

protected:
    Renderer* crtRenderer = nullptr; // not owned
};

// Made once, in RkFamilyCore.cpp, for the renderers the cores take.
extern template class RkFamilyCore<CrtRenderer>;
extern template class RkFamilyCore<Crt8275Renderer>;
