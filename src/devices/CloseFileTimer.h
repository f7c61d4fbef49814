#pragma once
// The tape redirector's idle timer: when it fires the redirector closes its
// file, which deletes this timer from inside its own step.
#include "devices/ElapsedTimer.h"

class TapeRedirector;

class CloseFileTimer : public ElapsedTimer {
public:
    explicit CloseFileTimer(TapeRedirector* redirector) : redirector(redirector) {}

    void onTimer() override;

private:
    TapeRedirector* redirector; // not owned: the redirector owns this timer
};
