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
}

void Pit8253Counter::setClockDivider(int divider)
{
    clockDivider = divider < 1 ? 1 : divider;
}

void Pit8253Counter::setExternallyClocked(bool on)
{
    SoundSource::bringMixerUpToDate();
    externallyClocked = on;
}

void Pit8253Counter::update()
{
    SoundSource::bringMixerUpToDate();
    const uint64_t time = now();
    if (time <= lastUpdate)
        return;
    // The counter runs on the edges of its own clock; the master ticks before
    // the first edge and after the last one are the remainder, so the high
    // time is exact to the tick.
    // A counter that cannot change its output (not counting in mode 0 or 3)
    // adds its high master ticks whole: the same sum as edges and remainder.
    if (!gate || (mode != 0 && mode != 3)) {
        if (out)
            remainder += static_cast<int64_t>(time - lastUpdate);
        if (out || !countsHigh()) {
            lastUpdate = time;
            return;
        }
    }
    const uint64_t d = static_cast<uint64_t>(clockDivider);
    // The last update's edge count is kept from then: one division a
    // sample instead of two.
    if (lastSplit.time != lastUpdate || lastSplit.divider != d)
        lastSplit = {lastUpdate, d, lastUpdate / d, lastUpdate % d};
    const uint64_t edges = time / d;
    const uint64_t phase = time - edges * d;
    if (countsHigh())
        remainder -= static_cast<int64_t>(lastSplit.phase);
    advance(edges - lastSplit.edges);
    if (countsHigh())
        remainder += static_cast<int64_t>(phase);
    lastUpdate = time;
    lastSplit = {time, d, edges, phase};
}

void Pit8253Counter::advance(uint64_t clocks)
{
    SoundSource::bringMixerUpToDate();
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
    const uint64_t periods = clocks / static_cast<uint64_t>(n);
    const int64_t t = static_cast<int64_t>(clocks % static_cast<uint64_t>(n));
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
    if (!externallyClocked)
        update();
    mode = m;
    out = m != 0;
    counting = false;
}

void Pit8253Counter::setCounter(int v)
{
    SoundSource::bringMixerUpToDate();
    if (!externallyClocked)
        update();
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
    if (!externallyClocked)
        update();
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
    if (!externallyClocked)
        update();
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
    avgOut = 0;
    pulses = 0;
    highTicks = 0;
    remainder = 0;
    lastUpdate = avgStart = now();
}
