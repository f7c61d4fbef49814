#include "devices/Pit8253Counter.h"

#include "core/Emulation.h"
#include "host/SoundSource.h"

namespace {

uint64_t now()
{
    return theEmulation->getCurClock();
}

// part / whole scaled to 0..4096, without overflow however long the interval.
int shareOf(int64_t part, uint64_t whole)
{
    if (part <= 0)
        return 0;
    uint64_t high = static_cast<uint64_t>(part);
    if (high >= whole)
        return Pit8253Counter::fullLevel;
    // A sample's interval: a 32-bit division does.
    constexpr uint64_t narrowBelow = uint64_t(1) << 20;
    if (whole < narrowBelow)
        return static_cast<int>(static_cast<uint32_t>(high * Pit8253Counter::fullLevel) / static_cast<uint32_t>(whole));
    // high < whole, so high * 4096 fits while whole is below 2^51.
    constexpr uint64_t exactBelow = uint64_t(1) << 51;
    while (whole >= exactBelow) {
        high >>= 12;
        whole >>= 12;
    }
    return static_cast<int>(high * Pit8253Counter::fullLevel / whole);
}

} // namespace

Pit8253Counter::Pit8253Counter(int index, int clockDivider) : index(index), lastUpdate(now()), avgStart(now())
{
    // The averaging starts with the counter, not at time 0: a timer made while
    // the emulation runs starts with no silent stretch before it.
    this->clockDivider = clockDivider;
    setLastUpdate(lastUpdate);
}

void Pit8253Counter::setLastUpdate(uint64_t time)
{
    lastUpdate = time;
    lastPhase = time % static_cast<uint64_t>(clockDivider);
}

void Pit8253Counter::setClockDivider(int divider)
{
    clockDivider = divider < 1 ? 1 : divider;
    setLastUpdate(lastUpdate);
}

void Pit8253Counter::setExternallyClocked(bool on)
{
    SoundSource::bringMixerUpToDate();
    externallyClocked = on;
}

void Pit8253Counter::update()
{
    SoundSource::bringMixerUpToDate();
    advanceToNow();
}

void Pit8253Counter::prepareForAccess()
{
    SoundSource::bringMixerUpToDate();
    if (!externallyClocked)
        advanceToNow();
    else if (lastUpdate < avgStart)
        advanceTo(avgStart); // where its last sample would have left it
}

void Pit8253Counter::advanceToNow()
{
    advanceTo(now());
}

void Pit8253Counter::advanceTo(uint64_t time)
{
    if (time <= lastUpdate)
        return;
    // The counter runs on the edges of its own clock; the master ticks before
    // the first edge and after the last one are the remainder, so the high
    // time is exact to the tick. Counted from the last edge, the clocks of a
    // sample's interval need no 64-bit division (the sound sources update
    // every counter at every sample).
    const uint64_t d = static_cast<uint64_t>(clockDivider);
    const uint64_t sinceEdge = lastPhase + (time - lastUpdate);
    uint64_t clocks = 0;
    uint64_t phase = sinceEdge;
    if (sinceEdge >= d) {
        clocks = sinceEdge <= UINT32_MAX ? static_cast<uint32_t>(sinceEdge) / static_cast<uint32_t>(d) : sinceEdge / d;
        phase = sinceEdge - clocks * d;
    }
    if (countsHigh())
        remainder -= static_cast<int64_t>(lastPhase);
    advanceClocks(clocks);
    if (countsHigh())
        remainder += static_cast<int64_t>(phase);
    lastUpdate = time;
    lastPhase = phase;
}

void Pit8253Counter::advance(uint64_t clocks)
{
    SoundSource::bringMixerUpToDate();
    advanceClocks(clocks);
}

void Pit8253Counter::advanceClocks(uint64_t clocks)
{
    if (!gate || (mode != 0 && mode != 3)) {
        if (out)
            highTicks += static_cast<int64_t>(clocks);
        return;
    }
    if (mode == 0)
        advanceMode0(clocks);
    else
        advanceMode3(clocks);
}

void Pit8253Counter::advanceMode0(uint64_t clocks)
{
    const int64_t t = static_cast<int64_t>(clocks);
    if (!counting || out) {
        highTicks += t;
    } else if (t >= counter) {
        counting = false;
        out = true;
        ++pulses;
        highTicks += t - counter;
    }
    // The count goes on down past the terminal count.
    counter = static_cast<int>((counter + maxCount - static_cast<int64_t>(clocks % maxCount)) % maxCount);
}

int Pit8253Counter::halfEncoded(int64_t clocksLeft) const
{
    const int64_t twice = 2 * clocksLeft;
    return static_cast<int>(twice > reload ? twice - 1 : twice);
}

void Pit8253Counter::advanceMode3(uint64_t clocks)
{
    const int64_t n = reload;
    const int64_t highHalf = (n + 1) / 2;
    const int64_t lowHalf = n / 2;
    // Mostly less than a period has passed since the last update.
    const uint64_t periods = clocks < static_cast<uint64_t>(n) ? 0 : clocks / static_cast<uint64_t>(n);
    const int64_t t = static_cast<int64_t>(clocks - periods * static_cast<uint64_t>(n));
    if (counting) {
        pulses += static_cast<int64_t>(periods);
        highTicks += static_cast<int64_t>(periods) * highHalf;
    } else {
        highTicks += static_cast<int64_t>(clocks);
    }

    const int64_t rem = out ? (counter + 1) / 2 : counter / 2; // clocks left in this half
    const int64_t next = out ? lowHalf : highHalf;
    const int64_t after = out ? highHalf : lowHalf;
    if (t < rem) {
        if (counting && out)
            highTicks += t;
        counter = halfEncoded(rem - t);
    } else if (t >= rem + next) {
        // Two edges, one of them rising: the level is the same again.
        if (counting) {
            highTicks += out ? t - lowHalf : highHalf;
            ++pulses;
        }
        counter = halfEncoded(rem + next - t + after);
    } else {
        counter = halfEncoded(rem + next - t);
        if (!counting) {
            out = !out; // the statistics count it high: no edges
        } else if (out) {
            highTicks += rem;
            out = false;
        } else {
            out = true;
            highTicks += t - rem;
            ++pulses;
        }
    }
}

void Pit8253Counter::setMode(int m)
{
    SoundSource::bringMixerUpToDate();
    prepareForAccess();
    mode = m;
    out = m != 0;
    counting = false;
}

void Pit8253Counter::setCounter(int v)
{
    SoundSource::bringMixerUpToDate();
    prepareForAccess();
    reload = v == 0 ? maxCount : v;
    if (mode == 0) {
        counter = reload;
        counting = true;
        out = false;
    } else if (mode == 3) {
        // A running square wave takes the new count at its next half.
        if (!counting)
            counter = reload;
        counting = true;
    }
}

void Pit8253Counter::setGate(bool g)
{
    if (g == gate)
        return;
    SoundSource::bringMixerUpToDate();
    prepareForAccess();
    gate = g;
    if (mode == 0) {
        counting = g;
    } else if (mode == 3) {
        counting = g;
        out = !g;
        if (g)
            counter = reload;
    }
}

void Pit8253Counter::holdForHighByte()
{
    if (mode != 0)
        return;
    // The clocks up to now still count under the old count.
    SoundSource::bringMixerUpToDate();
    prepareForAccess();
    counting = false;
}

bool Pit8253Counter::getOut() const
{
    switch (mode) {
    case 0: return out;
    case 3: return (counting && out) || !gate;
    default: return true;
    }
}

int Pit8253Counter::getAvgOut()
{
    const uint64_t time = now();
    if (time <= avgStart)
        avgOut = 0;
    else
        avgOut = shareOf(highTicks * clockDivider + remainder, time - avgStart);
    return avgOut;
}

void Pit8253Counter::resetAvg()
{
    SoundSource::bringMixerUpToDate();
    restartAverage();
}

void Pit8253Counter::restartAverage()
{
    avgOut = 0;
    pulses = 0;
    highTicks = 0;
    remainder = 0;
    const uint64_t time = now();
    avgStart = time;
    // Callers have brought the counter up to now, mostly.
    if (lastUpdate != time)
        setLastUpdate(time);
}

bool Pit8253Counter::holdsItsLevel() const
{
    if (!gate || (mode != 0 && mode != 3))
        return true;
    if (counting)
        return false;
    // Mode 0 counts down alike in one step or many. Mode 3 does only from a
    // count that is a place in the current half as the counter itself writes
    // it: one left over from another mode loses a clock at every step, or
    // sheds whole periods first, until an edge puts it right.
    if (mode == 0)
        return true;
    const int64_t left = out ? (counter + 1) / 2 : counter / 2;
    const int64_t half = out ? (reload + 1) / 2 : reload / 2;
    return left <= half && halfEncoded(left) == counter;
}

int Pit8253Counter::takeLowShare()
{
    // Taken by the mixer as it samples: it is up to date.
    const uint64_t time = now();
    if (!holdsItsLevel()) {
        advanceToNow();
        const int low = time > avgStart ? fullLevel - getAvgOut() : 0;
        restartAverage();
        return low;
    }
    // The high time so far, and since the last update all of it or none.
    const bool high = countsHigh();
    const uint64_t since = time - lastUpdate;
    const int64_t highSoFar = highTicks * clockDivider + remainder + (high ? static_cast<int64_t>(since) : 0);
    avgOut = time > avgStart ? shareOf(highSoFar, time - avgStart) : 0;
    const int low = time > avgStart ? fullLevel - avgOut : 0;
    // The next update counts the high time from lastUpdate; what lies before
    // now belongs to this sample and is taken off in advance.
    avgOut = 0;
    pulses = 0;
    highTicks = 0;
    remainder = high ? -static_cast<int64_t>(since) : 0;
    avgStart = time;
    return low;
}
