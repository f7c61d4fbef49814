/*
 * Plays the card's side of the exchange as a state machine that moves on by one byte per transfer.
 * Six bytes fill a command, executeCommand() then prepares a response or switches to receiving a
 * block, and the last byte of either makes the card idle again. The phases share pos, so each
 * hands it on at zero.
 */
#include "devices/SdCard.h"

#include <algorithm>

#include "core/PropertyParsers.h"

namespace {
constexpr uint8_t r1Idle = 0x01;
constexpr uint8_t r1Ready = 0x00;
constexpr uint8_t r1IllegalCommand = 0x04;
} // namespace

bool parseSdAdapterType(const PropertyValue& value, SdAdapterType& type)
{
    int index = parseEnum(value, sdAdapterTypeNames);
    if (index < 0)
        return false;
    type = static_cast<SdAdapterType>(index);
    return true;
}

void SdCard::reset()
{
    state = State::idle;
    pos = 0;
    len = 0;
}

uint8_t SdCard::transfer(uint8_t in)
{
    if (!selected)
        return idle;
    switch (state) {
    case State::idle:
        // Filler such as 0xFF has bit 7 set and is ignored; 0x51 (0x40 | 17) has it clear and
        // begins a block read.
        if (in & notACommand)
            return idle;
        state = State::command;
        pos = 0;
        [[fallthrough]];
    case State::command:
        command[pos++] = in;
        if (pos == commandSize) {
            pos = 0;
            // Set before executeCommand(), which replaces it with the write state for a block
            // write.
            state = State::response;
            executeCommand();
        }
        return idle;
    case State::response: {
        if (len == 0) {
            state = State::idle;
            return idle;
        }
        uint8_t out = response[pos++];
        if (pos == len) {
            pos = 0;
            len = 0;
            state = State::idle;
        }
        return out;
    }
    case State::write:
        return receiveWriteByte(in);
    }
    return idle;
}

void SdCard::respond(std::initializer_list<uint8_t> bytes)
{
    std::copy(bytes.begin(), bytes.end(), response.begin());
    len = static_cast<int>(bytes.size());
}

void SdCard::executeCommand()
{
    // The first argument byte is the highest: 00 00 02 00 gives 512, the start of the second
    // block.
    uint32_t argument = static_cast<uint32_t>(command[1]) << 24 | command[2] << 16 | command[3] << 8 | command[4];
    len = 0;
    switch (command[0] & commandIndexBits) {
    case SD_GO_IDLE_STATE:
        respond({idle, r1Idle});
        break;
    case SD_SEND_OP_COND:
        respond({idle, r1Ready});
        break;
    case SD_READ_SINGLE_BLOCK:
        readBlock(argument);
        break;
    case SD_WRITE_BLOCK:
        state = State::write;
        dataStarted = false;
        writeAddress = argument;
        break;
    case SD_SEND_CSD:
    case SD_SEND_CID:
    case SD_SET_BLOCKLEN:
    case SD_APP_SEND_OP_COND:
    case SD_APP_CMD:
    case SD_READ_OCR:
    case SD_CRC_ON_OFF:
        // No response: the next byte is answered 0xFF and the card is idle again.
        break;
    default:
        respond({idle, r1IllegalCommand});
        break;
    }
}

void SdCard::readBlock(uint32_t address)
{
    respond({idle, r1Ready, idle, dataToken});
    image.read(address, &response[readHeaderSize], blockSize);
    response[readHeaderSize + blockSize] = 0;
    response[readHeaderSize + blockSize + 1] = 0;
    // Replaces the 4 that respond() set with the full 518: header, 512 data bytes and two CRC
    // bytes.
    len = maxResponse;
}

uint8_t SdCard::receiveWriteByte(uint8_t in)
{
    if (!dataStarted) {
        // Bytes ahead of the token are passed over, and the token itself is not stored.
        if (in == dataToken) {
            dataStarted = true;
            pos = 0;
        }
        return writeAnswer;
    }
    writeBlock[pos++] = in;
    if (pos == writeBlockSize) {
        // The two CRC bytes are dropped; a read-only image takes nothing.
        image.write(writeAddress, writeBlock.data(), blockSize);
        pos = 0;
        state = State::idle;
    }
    return writeAnswer;
}
