#pragma once
// The Orion's glue: no interrupts and no retrace signals reach the 8080 board,
// so the bitmap is rendered from memory once per host frame; the beeper hangs
// on the processor's INTE output (the monitor's bell toggles EI and DI).
//
// Properties: "crtRenderer" (the renderer), "beepSoundSource" (a
// GeneralSoundSource). Either missing makes the calls that need it do nothing.
#include "core/MemoryScreenCore.h"

class GeneralSoundSource;

class OrionCore : public MemoryScreenCore {
public:
    bool setProperty(const std::string& propertyName, const PropertyValueList& values) override;

    void inte(bool on) override;

private:
    GeneralSoundSource* beepSoundSource = nullptr; // not owned
};
