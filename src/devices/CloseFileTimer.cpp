/*
 * Hands the timer's expiry to the redirector; no member may be touched after closeFile.
 */
#include "devices/CloseFileTimer.h"

#include "devices/TapeRedirector.h"

void CloseFileTimer::onTimer()
{
    redirector->closeFile();
}
