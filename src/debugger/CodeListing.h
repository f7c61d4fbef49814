#pragma once
// The addresses of the debugger's code listing, one per line of the code
// panel, and the two lines it marks: the cursor and the processor's PC. The
// listing is decoded forward from a fixed line and backward by decoding from a
// little before it, since 8080 and Z80 code cannot be decoded backwards.
#include <cstdint>
#include <functional>

#include "debugger/DebugLayout.h"

class CodeListing {
public:
    static constexpr int defaultPcLine = 7; // where PC goes when the listing recentres
    static constexpr int followLimit = 16;  // straight-line stepping follows PC down to here

    // lengthAt answers the length of the instruction at an address (1 or more).
    explicit CodeListing(std::function<int(uint16_t)> lengthAt);

    void setHeight(int lines);
    int getHeight() const { return height; }

    uint16_t line(int i) const { return lines[i]; }
    void setLine(int i, uint16_t addr) { lines[i] = addr; }
    int pcLine = defaultPcLine;     // -1: PC is on no line
    int cursorLine = defaultPcLine;

    // Recomputes every line around line fixed, whose address stays.
    void fill(int fixed);
    // At every stop: follows straight-line execution one line down, otherwise
    // recentres PC on defaultPcLine; the cursor goes to PC's line.
    void followPc(uint16_t pc);
    // The cursor one line down / up, scrolling by one instruction at the edge.
    void cursorDown(uint16_t pc);
    void cursorUp(uint16_t pc);

private:
    void scrollDown(uint16_t pc);
    void scrollUp(uint16_t pc);
    int lengthAt(uint16_t addr) const;

    std::function<int(uint16_t)> instructionLength;
    uint16_t lines[debugMaxCodeLines] = {};
    int height = debugMaxCodeLines;
};
