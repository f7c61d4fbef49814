#pragma once
// The glue of a machine whose screen has no retrace signal to follow: once per
// host frame its renderer draws the whole screen from memory and the window
// shows it. A machine's core derives from it and adds what its own lines
// drive.
//
// Property: "crtRenderer" (the renderer), after those of PlatformCore.
// Without it nothing is drawn.
#include "core/PlatformCore.h"

class CrtRenderer;

class MemoryScreenCore : public PlatformCore {
public:
    bool setProperty(const std::string& propertyName, const PropertyValueList& values) override;
    void draw() override;

protected:
    CrtRenderer* crtRenderer = nullptr; // not owned
};
