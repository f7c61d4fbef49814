#pragma once
// The UT-88's glue is the Mikro-80's: no retrace signal, the screen rendered
// from video RAM and drawn once per host frame.
//
// Property: "crtRenderer" (the renderer), after those of PlatformCore.
#include "machines/mikro80/Mikro80Core.h"

class Ut88Core : public Mikro80Core {};
