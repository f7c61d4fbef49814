#pragma once
// The Lvov's glue: no interrupts and no raster signals; once per host frame
// the renderer draws the whole screen from video memory and the window shows
// it.
//
// Property: "crtRenderer" (the renderer).
#include "core/MemoryScreenCore.h"

class LvovCore : public MemoryScreenCore {};
