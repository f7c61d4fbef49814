#pragma once
// The wxWidgets half of the full program's host layer. The toolkit is used as
// a library inside the SDL main loop: it never runs a main loop of its own,
// and its pending work is done once a pass (palProcessDialogEvents).

// Starts the toolkit on a copy of the command line (what it takes out of the
// copy does not reach the caller) and creates the hidden settings and log
// windows. False when the toolkit cannot start, as without a display.
bool palWxInit(int argc, char** argv);

// Shuts the toolkit down with its windows; later log pieces go to standard error.
void palWxQuit();
