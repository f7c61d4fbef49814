#pragma once
// The Eureka's glue: the Specialist's (the picture drawn once per host
// frame), and a beeper on the processor's INTE output, which the firmware
// toggles with EI and DI.
//
// Properties: "crtRenderer" (the renderer), "beepSoundSource" (a
// GeneralSoundSource). Either missing makes the calls that need it do nothing.
#include "machines/spec/SpecCore.h"

class GeneralSoundSource;

class EurekaCore : public SpecCore {
public:
    bool setProperty(const std::string& propertyName, const PropertyValueList& values) override;
    void inte(bool on) override;

private:
    GeneralSoundSource* beepSoundSource = nullptr; // not owned
};
