/*
 * The clock source's plain functions reach the object through one file-wide pointer, so only one
 * instance may live at a time.
 */
#include "ScriptedClock.h"

namespace {
ScriptedClock* current = nullptr;

uint64_t readCounter()
{
    if (!current->scripted.empty()) {
        current->now = current->scripted.front();
        current->scripted.pop_front();
    }
    return current->now;
}

void sleepCounts(uint64_t counts)
{
    current->sleeps.push_back(counts);
    current->now += counts;
}
} // namespace

ScriptedClock::ScriptedClock(uint64_t frequency, uint64_t start) : now(start), frequency(frequency)
{
    source = PalClockSource{readCounter, frequency, sleepCounts};
    // Set before the source is installed, because readCounter uses it unchecked.
    current = this;
    palSetClockSource(&source);
}

ScriptedClock::~ScriptedClock()
{
    palSetClockSource(nullptr);
    current = nullptr;
}
