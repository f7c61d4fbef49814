#pragma once
// An ATA (IDE) hard disk on a raw image of 512-byte sectors addressed by LBA,
// as much of it as an 8-bit machine's driver uses: read sector, write sector
// and identify, one sector per command, driven register by register. The
// drive is no bus device: its adapter calls readRegister and writeRegister.
//
//   reg  read                           write
//   0    data: the next buffer word     data: the next buffer word
//   1-6  0                              2 sector count, 3-5 LBA bits 23-0,
//                                       6 LBA bits 27-24, drive (bit 4), LBA mode (bit 6)
//   7    status: 0x40 ready (image open) command: 0x20/0x21 read sector,
//        or 0x20 fault, + 0x08 DRQ      0x30/0x31 write sector, 0xEC identify
//
// A transfer has a direction: the words of a read or an identify are only
// read, those of a write only written, and data-register accesses against
// the direction are ignored, so a driver that writes after a read cannot
// overwrite the next sector. Sectors are stored in the image low byte first.
//
// Not emulated: multi-sector transfers (the count is stored only), CHS
// addressing, a second drive (the select bit is stored only), interrupts
// and the error register.
//
// Properties: "imageFile" and "readOnly" (see ImageMedium).
#include <array>
#include <cstdint>
#include <string>

#include "devices/ImageMedium.h"

class AtaDrive : public ImageMedium {
public:
    AtaDrive() : ImageMedium("ATA disk image") {}

    static constexpr int sectorSize = 512;
    static constexpr int sectorWords = sectorSize / 2;
    static constexpr int regMask = 7;

    static constexpr int dataReg = 0;
    static constexpr int sectorCountReg = 2;
    static constexpr int lbaLowReg = 3;
    static constexpr int lbaMidReg = 4;
    static constexpr int lbaHighReg = 5;
    static constexpr int deviceReg = 6;
    static constexpr int commandReg = 7; // status when read

    static constexpr uint8_t statusReady = 0x40;
    static constexpr uint8_t statusFault = 0x20;
    static constexpr uint8_t statusDataRequest = 0x08;

    static constexpr uint8_t cmdReadSector = 0x20;
    static constexpr uint8_t cmdReadSectorNoRetry = 0x21;
    static constexpr uint8_t cmdWriteSector = 0x30;
    static constexpr uint8_t cmdWriteSectorNoRetry = 0x31;
    static constexpr uint8_t cmdIdentify = 0xEC;

    static constexpr uint8_t deviceLbaHighBits = 0x0F;
    static constexpr uint8_t deviceDriveSelect = 0x10;
    static constexpr uint8_t deviceLbaMode = 0x40;

    uint16_t readRegister(int reg);
    void writeRegister(int reg, uint16_t value);

private:
    enum class Transfer { none, toHost, fromHost };

    void execute(uint8_t newCommand);
    void readSector();
    void startWrite();
    void identify();
    void storeSector();
    void startTransfer(Transfer direction);
    uint16_t readData();
    void writeData(uint16_t value);

    int lba = 0;            // 28 bits
    uint8_t sectorCount = 0;
    bool driveSelect = false;
    bool lbaMode = false;
    uint8_t command = 0;    // the last command
    std::array<uint16_t, sectorWords> buffer{};
    int bufPos = 0;         // the next word of the transfer
    int pending = 0;        // words still to transfer
    Transfer transfer = Transfer::none;
    int64_t transferPos = 0; // where a sector being written goes
};
