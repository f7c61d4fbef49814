#pragma once
// The entry shared by both programs: each program's main only calls it.

// Starts the host layer, creates the emulation (which reads "kadmi.conf" and
// starts the first machine), runs the event loop until quit, then shuts down
// in reverse order. Answers the exit code: 1 when the host failed to start.
int kadmiMain(int argc, char** argv);
