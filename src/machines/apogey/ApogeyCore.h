#pragma once
// The Apogey's glue: the processor's INTE output switches the character
// generator to its second half (a program draws pseudographics by leaving
// interrupts enabled), the 8275 starts a vertical retrace and the frame it has
// just decoded is rendered, and once per host frame the last rendered frame
// goes to the window.
//
// Property: "crtRenderer" (a Crt8275Renderer). Without it the calls that need
// it do nothing.
#include "machines/rkfamily/RkFamilyCore.h"

class ApogeyCore : public RkFamilyCore<Crt8275Renderer> {
public:
    void inte(bool on) override;
};
