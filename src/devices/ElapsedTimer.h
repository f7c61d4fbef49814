#pragma once
// A one-shot timer in emulated time. It joins the scheduler like any active
// device but stays parked (paused, clock all ones, never picked) until start;
// when its time comes the scheduler steps it once, it parks itself again and
// calls onTimer. So it fires once per start, and onTimer may delete the timer:
// the scheduler does not touch a device after its step.
#include "core/ActiveDevice.h"

class ElapsedTimer : public ActiveDevice {
public:
    ElapsedTimer();

    void runStep() override;
    virtual void onTimer() = 0;

    // Fires ms milliseconds of emulated time from now; a running timer starts over.
    void start(int ms);
    void stop();
    bool isRunning() const { return !paused; }
};
