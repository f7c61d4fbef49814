#pragma once
// What a video register held along the current raster line, kept as runs: the
// value in force from each history position on. A register write cuts the line
// where the beam is, so a line without writes is one run and is drawn as one,
// and the renderer catches up a whole run at a time, never pixel by pixel.
//
// Positions only grow along a line; a write at or before the start of the
// last run replaces the runs from there on, as a later write over the same
// stretch of the line would.
#include <cstdint>

template <class T>
class Pk8000LineHistory {
public:
    // Every position of a line and the offsets added to them, with room to spare.
    static constexpr int maxRuns = 512;

    // A new line: value from its first position on.
    void start(T value)
    {
        runCount = 1;
        runStart[0] = 0;
        runValue[0] = value;
    }

    // From position pos on the register holds value.
    void set(int pos, T value)
    {
        while (runCount > 1 && runStart[runCount - 1] >= pos)
            --runCount;
        if (runStart[runCount - 1] >= pos) {
            runValue[runCount - 1] = value;
            return;
        }
        if (runValue[runCount - 1] == value || runCount == maxRuns)
            return;
        runStart[runCount] = pos;
        runValue[runCount] = value;
        ++runCount;
    }

    // Calls f(first, end, value) for each run over the positions first..end-1,
    // cut to that stretch.
    template <class F>
    void forEachRun(int first, int end, F&& f) const
    {
        for (int i = 0; i < runCount && first < end; ++i) {
            int runEnd = i + 1 < runCount ? runStart[i + 1] : end;
            if (runEnd <= first)
                continue;
            int stop = runEnd < end ? runEnd : end;
            f(first, stop, runValue[i]);
            first = stop;
        }
    }

    int getRunCount() const { return runCount; }
    T lastValue() const { return runValue[runCount - 1]; }

private:
    int runCount = 1;
    int runStart[maxRuns] = {};
    T runValue[maxRuns] = {};
};
