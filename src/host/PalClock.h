#pragma once
// A replacement for the host counter and sleep, so that the frame step can be
// driven by a scripted clock in tests. Null restores SDL's counter.
#include <cstdint>

struct PalClockSource {
    uint64_t (*counter)();
    uint64_t frequency;
    void (*sleep)(uint64_t counts);
};

void palSetClockSource(const PalClockSource* source);
