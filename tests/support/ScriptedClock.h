#pragma once
// A host counter a test drives by hand, installed in place of SDL's for as long
// as the object lives. Reads take the next scripted value when there is one,
// otherwise the current time; a sleep is recorded and advances the time.
#include <cstdint>
#include <deque>
#include <vector>

#include "host/PalClock.h"

class ScriptedClock {
public:
    explicit ScriptedClock(uint64_t frequency = 1000000000, uint64_t start = 5000000000);
    ~ScriptedClock();
    ScriptedClock(const ScriptedClock&) = delete;
    ScriptedClock& operator=(const ScriptedClock&) = delete;

    void advance(uint64_t counts) { now += counts; }
    void set(uint64_t counts) { now = counts; }
    // Values the next reads answer, one each, before the clock goes on from the last.
    void script(std::initializer_list<uint64_t> values) { scripted.insert(scripted.end(), values); }

    uint64_t now;
    uint64_t frequency;
    std::vector<uint64_t> sleeps; // every palSleep request, in counts
    std::deque<uint64_t> scripted;

private:
    PalClockSource source;
};
