/*
 * Gathers eight bits into a byte for the card and keeps its answer for reading.
 */
#include "devices/SdBitShifter.h"

void SdBitShifter::reset()
{
    received = SdCard::idle;
    shifted = 0;
    bitCount = 0;
    clockLevel = false;
}

void SdBitShifter::shiftIn(SdCard& card, bool bit)
{
    shifted = static_cast<uint8_t>(shifted << 1 | (bit ? 1 : 0));
    if (++bitCount == 8) {
        received = card.transfer(shifted);
        bitCount = 0;
    }
}

void SdBitShifter::clock(SdCard& card, bool level, bool bit)
{
    // Only a change from low to high counts; repeating a high level shifts nothing.
    if (level && !clockLevel)
        shiftIn(card, bit);
    clockLevel = level;
}
