#pragma once
// The Lvov's glue: no interrupts and no raster signals; once per host frame
// the renderer draws the whole screen from video memory and the window shows
// it.
//
// Property: "crtRenderer" (the renderer).
#include "core/PlatformCore.h"

class CrtRenderer;

class LvovCore : public PlatformCore {
public:
    bool setProperty(const std::string& propertyName, const PropertyValueList& values) override;

    void draw() override;

private:
    CrtRenderer* crtRenderer = nullptr; // not owned
};
