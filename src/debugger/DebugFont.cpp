/*
 * Copies the font's bytes, cut to fileSize; empty input clears the font.
 */
#include "debugger/DebugFont.h"

void DebugFont::assign(const uint8_t* data, int size)
{
    if (!data || size <= 0) {
        bytes.clear();
        return;
    }
    if (size > fileSize)
        size = fileSize;
    bytes.assign(data, data + size);
}
