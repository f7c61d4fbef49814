#pragma once
// A replacement for the host entry points that the event loop calls, so that
// tests can see exactly what the loop hands to the emulation. Null restores
// the real entry points. Either way no typed character is held afterwards.
#include "core/EmuCommand.h"
#include "host/HostKey.h"

class PalWindow;

struct PalEventSink {
    void (*keyEvent)(PalWindow* window, HostKey key, bool pressed, unsigned unicodeChar);
    void (*command)(PalWindow* window, EmuCommand command);
    void (*windowActivated)(PalWindow* window);
    void (*droppedFile)(PalWindow* window, const char* fileName);
    void (*frame)();
};

void palSetEventSink(const PalEventSink* sink);
