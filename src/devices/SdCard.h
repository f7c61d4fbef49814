#pragma once
// An SD card in SPI mode on a raw image with byte addressing, as much of it
// as the machines' drivers use: reset, initialisation, single-block read and
// single-block write, one byte exchanged per transfer call.
//
// A command is six bytes (index | 0x40, a big-endian argument, CRC); the
// card answers 0xFF while it listens and then the response:
//
//   CMD0  go idle           FF 01
//   CMD1  send op cond      FF 00
//   CMD17 read block        FF 00 FF FE, 512 bytes at the argument, 00 00
//   CMD24 write block       00 to every byte; after a FE token 512 data
//                           bytes and 2 CRC bytes, the data written at the argument
//   CMD9, 10, 16, 41, 55, 58, 59   no response: the next byte is swallowed
//   any other               FF 04
//
// The argument is a byte address: no block addressing. CRCs are neither
// checked nor sent, and CSD, CID and OCR are not provided. While the card is
// not selected it answers 0xFF and takes nothing.
//
// Properties: "imageFile" and "readOnly" (see ImageMedium).
#include <array>
#include <cstdint>
#include <string>

#include "core/PropertyValue.h"
#include "devices/ImageMedium.h"

enum SdCommand {
    SD_GO_IDLE_STATE = 0,
    SD_SEND_OP_COND = 1,
    SD_SEND_CSD = 9,
    SD_SEND_CID = 10,
    SD_SET_BLOCKLEN = 16,
    SD_READ_SINGLE_BLOCK = 17,
    SD_WRITE_BLOCK = 24,
    SD_APP_SEND_OP_COND = 41,
    SD_APP_CMD = 55,
    SD_READ_OCR = 58,
    SD_CRC_ON_OFF = 59,
};

// How an adapter wires the card: a whole byte per access with a chip-select
// bit of its own (velbok), a byte shifted in through bit 7 one bit per access
// (msx, on a bus only), or the SPI lines driven bit by bit (k4zul).
enum SdAdapterType {
    SD_ADAPTER_VELBOK = 0,
    SD_ADAPTER_MSX = 1,
    SD_ADAPTER_K4ZUL = 2,
};

// The adapters' "type" words, by SdAdapterType.
inline constexpr const char* sdAdapterTypeNames[] = {"velbok", "msx", "k4zul"};

// The adapters' "type" property: one of those words, else refused.
bool parseSdAdapterType(const PropertyValue& value, SdAdapterType& type);

class SdCard : public ImageMedium {
public:
    SdCard() : ImageMedium("SD card image") {}

    static constexpr int blockSize = 512;
    static constexpr int commandSize = 6;
    static constexpr uint8_t idle = 0xFF;           // what the card answers while it has nothing to say
    static constexpr uint8_t commandIndexBits = 0x3F;
    static constexpr uint8_t notACommand = 0x80;    // a byte with this bit starts no command
    static constexpr uint8_t dataToken = 0xFE;      // starts the data of a block
    static constexpr uint8_t writeAnswer = 0x00;

    void reset() override;
    void setSelected(bool value) { selected = value; }

    uint8_t transfer(uint8_t in);

private:
    enum class State { idle, command, response, write };
    // Read-block response: FF 00 FF FE, the block, two CRC bytes.
    static constexpr int readHeaderSize = 4;
    static constexpr int maxResponse = readHeaderSize + blockSize + 2;
    static constexpr int writeBlockSize = blockSize + 2;

    void executeCommand();
    void respond(std::initializer_list<uint8_t> bytes);
    void readBlock(uint32_t address);
    uint8_t receiveWriteByte(uint8_t in);

    bool selected = true;
    State state = State::idle;
    int pos = 0;            // into the command, the response or the data block
    std::array<uint8_t, commandSize> command{};
    std::array<uint8_t, maxResponse> response{};
    int len = 0;            // response bytes; 0: one byte swallowed, then idle
    bool dataStarted = false;
    std::array<uint8_t, writeBlockSize> writeBlock{};
    uint32_t writeAddress = 0;
};
