#pragma once
// A request from outside to end the program (SIGTERM or SIGINT), which can
// arrive while nothing looks at the host's event queue: during a long
// configuration reading, say. The signal handler only sets the flag; the
// configuration reader, the emulation's start-up and the event loop look at
// it and wind down in their own time.

// Safe to call from a signal handler.
void requestStop();
bool stopRequested();
// For tests, which ask for a stop and go on.
void clearStopRequest();
