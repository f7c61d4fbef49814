#pragma once
// The Mikrosha's glue: the 8275 starts a vertical retrace and the frame it has
// just decoded is rendered; once per host frame the last rendered frame goes
// to the window. INTE drives nothing on this machine.
//
// Property: "crtRenderer" (a Crt8275Renderer). Without it the calls that need
// it do nothing.
#include "machines/rkfamily/RkFamilyCore.h"

class MikroshaCore : public RkFamilyCore<Crt8275Renderer> {};
