#pragma once
// The Mikro-80's glue: there is no display controller and no retrace signal,
// so once per host frame the screen is rendered from video RAM and handed to
// the window. The UT-88's core is the same.
//
// Property: "crtRenderer" (the renderer), after those of PlatformCore.
// Without it nothing is drawn.
#include "core/MemoryScreenCore.h"

class Mikro80Core : public MemoryScreenCore {};
