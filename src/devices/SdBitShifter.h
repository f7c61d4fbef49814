#pragma once
// The bit-serial side of the SD adapters: bits are shifted in most
// significant first, and the eighth exchanges the byte with the card; the
// card's previous answer is read meanwhile a bit at a time, at the same
// position. An adapter that exchanges whole bytes keeps the answer here too.
#include <cstdint>

#include "devices/SdCard.h"

class SdBitShifter {
public:
    void reset();

    // A whole byte at once.
    void exchange(SdCard& card, uint8_t value) { received = card.transfer(value); }
    void shiftIn(SdCard& card, bool bit);
    // A clock line: each rising edge shifts the data bit in.
    void clock(SdCard& card, bool level, bool bit);

    uint8_t getReceived() const { return received; }
    // The received byte's bit at the shift position.
    bool receivedBit() const { return (received & (0x80 >> bitCount)) != 0; }

private:
    uint8_t received = SdCard::idle;
    uint8_t shifted = 0;
    int bitCount = 0;         // bits shifted in (and out of received)
    bool clockLevel = false;
};
