#pragma once
// The help line of each debugger section: the keys of that section, with the
// run key (F5 or F9 by "debugSwapF5F9") and the keys of the full layout and
// of the 8080 added where they apply.
#include <string>

#include "debugger/DebugSection.h"

std::string debugHelpText(DebugSection section, bool swapF5F9, bool fullLayout, bool isZ80);
