#pragma once
// The RK-86's glue: the 8275 starts a vertical retrace and the frame it has
// just decoded is rendered; the beeper is wired to the 8080's INTE output
// (the monitor toggles EI/DI to make sound); once per host frame the last
// rendered frame goes to the window.
//
// Properties: "crtRenderer" (the renderer), "beepSoundSource" (a
// GeneralSoundSource). Either missing makes the calls that need it do nothing.
#include "machines/rkfamily/RkFamilyCore.h"

class GeneralSoundSource;

class Rk86Core : public RkFamilyCore<CrtRenderer> {
public:
    bool setProperty(const std::string& propertyName, const PropertyValueList& values) override;

    void inte(bool on) override;

protected:
    GeneralSoundSource* beepSoundSource = nullptr; // not owned
};
