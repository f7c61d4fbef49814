#pragma once
// The Specialist's glue: the screen is a bitmap in memory, so once per host
// frame the renderer draws it and the picture goes to the window. The machine
// raises no interrupts; its tape output comes from the 8255's wiring.
//
// Property: "crtRenderer" (the renderer). Without it nothing is drawn.
#include "core/MemoryScreenCore.h"

class SpecCore : public MemoryScreenCore {};
