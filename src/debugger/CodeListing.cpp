#include "debugger/CodeListing.h"

#include <utility>

namespace {
// Whether a comes before b on the 16-bit address circle.
bool isBefore(uint16_t a, uint16_t b)
{
    return static_cast<int16_t>(static_cast<uint16_t>(a - b)) < 0;
}
} // namespace

CodeListing::CodeListing(std::function<int(uint16_t)> lengthAt) : instructionLength(std::move(lengthAt)) {}

void CodeListing::setHeight(int newHeight)
{
    height = newHeight < debugMaxCodeLines ? newHeight : debugMaxCodeLines;
    if (cursorLine >= height)
        cursorLine = height - 1;
    if (pcLine >= height)
        pcLine = -1;
}

int CodeListing::lengthAt(uint16_t addr) const
{
    int n = instructionLength(addr);
    return n < 1 ? 1 : n;
}

void CodeListing::fill(int fixed)
{
    uint16_t a = lines[fixed];
    for (int i = fixed; i < height; ++i) {
        lines[i] = a;
        a = static_cast<uint16_t>(a + lengthAt(a));
    }
    if (fixed == 0)
        return;

    // Decoding from 4 bytes per line (the longest instruction) plus a margin
    // before the fixed line usually falls into step with the real instruction
    // boundaries; the last starts found before the line fill the lines above.
    const uint16_t target = lines[fixed];
    uint16_t starts[4 * debugMaxCodeLines + 5];
    int n = 0;
    for (uint16_t p = static_cast<uint16_t>(target - (4 * fixed + 5)); isBefore(p, target);
         p = static_cast<uint16_t>(p + lengthAt(p)))
        starts[n++] = p;
    int first = n - fixed;
    for (int i = 0; i < fixed; ++i)
        lines[i] = starts[first + i >= 0 ? first + i : 0];
}

void CodeListing::followPc(uint16_t pc)
{
    const int p = pcLine;
    if (p >= 0 && p < followLimit && p + 1 < height && pc == lines[p + 1])
        pcLine = p + 1;
    else
        pcLine = defaultPcLine;
    lines[pcLine] = pc;
    cursorLine = pcLine;
    fill(pcLine);
}

void CodeListing::cursorDown(uint16_t pc)
{
    if (cursorLine < height - 1)
        ++cursorLine;
    else
        scrollDown(pc);
}

void CodeListing::cursorUp(uint16_t pc)
{
    if (cursorLine > 0)
        --cursorLine;
    else
        scrollUp(pc);
}

// The listing stays anchored to PC's instruction while PC is on it; once PC has
// scrolled out, the listing moves by the first line's instruction.
void CodeListing::scrollDown(uint16_t pc)
{
    const int h = height;
    if (pcLine > 0) {
        --pcLine;
        lines[pcLine] = lines[pcLine + 1];
        fill(pcLine);
    } else if (pcLine == 0) {
        pcLine = -1;
        lines[0] = lines[1];
        fill(0);
    } else {
        lines[0] = lines[1];
        fill(0);
        if (lines[h - 2] <= pc && pc < lines[h - 1]) {
            pcLine = h - 2;
            fill(h - 2);
        }
    }
}

void CodeListing::scrollUp(uint16_t pc)
{
    const int h = height;
    if (pcLine >= 0 && pcLine < h - 1) {
        ++pcLine;
        lines[pcLine] = lines[pcLine - 1];
        fill(pcLine);
    } else if (pcLine == h - 1) {
        pcLine = -1;
        lines[defaultPcLine] = lines[defaultPcLine - 1];
        fill(defaultPcLine);
    } else {
        lines[defaultPcLine] = lines[defaultPcLine - 1];
        fill(defaultPcLine);
        if (lines[0] <= pc && pc < lines[1]) {
            pcLine = 0;
            fill(0);
        }
    }
}
