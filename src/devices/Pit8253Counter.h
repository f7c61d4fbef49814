#pragma once
// One of the three counters of a Pit8253. It is not scheduled: whenever it is
// touched it counts the whole periods of its clock since its last update, in
// one go however many there are. Besides its count it keeps statistics of its
// output since the last sample (master ticks high, rising edges) for the sound
// sources.
//
// Modes 0 (interrupt on terminal count) and 3 (square wave) count; the other
// modes hold their output high. Deviations from the chip that stored software
// may rely on are kept: a rising gate in mode 3 starts with the output low,
// and a gate raised in mode 0 before a count is loaded starts the stale count.
//
// In mode 3 the count holds the clocks left in the current half period x as
// 2x, less 1 when 2x is above the reload (the chip counts down by two).
//
// A counter that a sound source clocks itself (counter 2 of some machines) is
// externally clocked: reads and programming do not bring it up to date by
// time, only the source's advance() moves it.
//
// Every operation that changes the state first has the sound mixer take the
// samples due, so that the mixer can take them in batches.
#include <cstdint>

#include "core/EmuObject.h"

class Pit8253Counter : public EmuObject {
public:
    static constexpr int fullLevel = 4096; // getAvgOut of a counter high all along
    static constexpr int maxCount = 65536; // a written count of 0

    Pit8253Counter(int index, int clockDivider);

    // Counts the clocks since the last update (master time over the divider).
    void update();
    // What a read or programming of the counter works on: the clocks up to
    // now, or for an externally clocked counter those up to its last sample.
    void prepareForAccess();
    // Counts clocks of the counter's own clock, whatever the time.
    void advance(uint64_t clocks);
    void setMode(int m);
    void setCounter(int v);
    void setGate(bool g);
    // The low byte of a two-byte count was written: a counter in mode 0 stops
    // until the high byte comes.
    void holdForHighByte();
    bool getOut() const;
    // The share of master ticks counted high since resetAvg, 0 to 4096; 0 over
    // an empty interval.
    int getAvgOut();
    void resetAvg();
    // A sound source's sample of the counter, taken while the mixer samples
    // (so it does not bring the mixer up to date): the share of the time since
    // the last sample its output was low (0 to 4096, nothing over an empty
    // interval), and the next interval begun, as update, getAvgOut and
    // resetAvg would give it. A counter that holds its level until it is
    // programmed (gate closed, not counting, or a mode that does not count)
    // is not advanced: its clocks are counted when it is next touched.
    int takeLowShare();

    void setClockDivider(int divider);
    void setExternallyClocked(bool on);
    bool isExternallyClocked() const { return externallyClocked; }
    int getIndex() const { return index; }
    int getMode() const { return mode; }
    uint16_t getCount() const { return static_cast<uint16_t>(counter); }
    int64_t getPulses() const { return pulses; }
    uint64_t getAvgStart() const { return avgStart; }

private:
    // update, advance and resetAvg with the mixer already up to date.
    void advanceToNow();
    void advanceTo(uint64_t time);
    void advanceClocks(uint64_t clocks);
    void restartAverage();
    void advanceMode0(uint64_t clocks);
    void advanceMode3(uint64_t clocks);
    int halfEncoded(int64_t clocksLeft) const;
    // What the statistics count as high: the output, and with the gate open
    // also a counter that is not counting (one never loaded is silent).
    bool countsHigh() const { return gate ? !counting || out : out; }
    // Nothing but programming changes what the statistics count: advancing
    // the counter only adds to its high time, and moves a count that no
    // sample needs (a read or programming counts those clocks first) the
    // same whether it is advanced once or at every sample.
    bool holdsItsLevel() const;
    void setLastUpdate(uint64_t time);

    int index;
    bool externallyClocked = false;
    uint64_t lastUpdate;    // master time of the last update
    uint64_t lastPhase = 0; // lastUpdate modulo the divider: master ticks since the counter's last clock edge
    uint64_t avgStart;      // master time the averaging interval began
    int avgOut = 0;         // the last getAvgOut
    int64_t pulses = 0;     // rising edges since resetAvg
    int64_t highTicks = 0;  // counter clocks counted high since resetAvg
    int64_t remainder = 0;  // master-tick correction of highTicks
    int mode = 0;
    bool gate = true;
    bool out = false;
    int counter = 65535;    // the current count, up to 65536
    int reload = 65535;     // the programmed count, 1 to 65536
    bool counting = false;
};
