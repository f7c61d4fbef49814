/*
 * Turns register accesses into sector transfers through one shared 256-word buffer. Writes to
 * registers 3 to 6 assemble the LBA, which a read or write command then uses, so the address has
 * to be in place first. A read or identify fills the buffer at once and data-register reads drain
 * it; a write command only opens the buffer, and the image is written when the 256th word arrives.
 * The direction, the position and the count of words left tie these steps together.
 */
#include "devices/AtaDrive.h"

#include <algorithm>
#include <string_view>


namespace {

// Identify words: a fixed hard disk, LBA supported, one sector per command.
constexpr int idGeneralConfig = 0;
constexpr uint16_t idFixedDisk = 0x4000;
constexpr int idSerialNumber = 10;        // 10 characters
constexpr int idFirmwareRevision = 23;    // 6 characters
constexpr int idModelNumber = 27;         // 28 characters
constexpr int idCapabilities = 49;
constexpr uint16_t idLbaAndDma = 0x3000;
constexpr int idPioTiming = 50;
constexpr uint16_t idPioTimingValue = 64;
constexpr int idDmaTiming = 51;
constexpr uint16_t idDmaTimingValue = 512;
constexpr int idCapacityLow = 57;         // and 60
constexpr int idCapacityHigh = 58;        // and 61
constexpr int idLbaCapacityLow = 60;
constexpr int idLbaCapacityHigh = 61;

// Two characters a word, the first in the high byte, as ATA strings go.
void putText(uint16_t* words, std::string_view text)
{
    for (size_t i = 0; i < text.size(); i += 2) {
        uint16_t high = static_cast<uint8_t>(text[i]);
        // An odd length is padded with a space; "v." becomes 0x762E.
        uint16_t low = i + 1 < text.size() ? static_cast<uint8_t>(text[i + 1]) : ' ';
        words[i / 2] = static_cast<uint16_t>(high << 8 | low);
    }
}

uint16_t swapBytes(uint32_t word)
{
    return static_cast<uint16_t>((word & 0xFF) << 8 | (word >> 8 & 0xFF));
}

} // namespace

uint16_t AtaDrive::readRegister(int reg)
{
    reg &= regMask;
    if (reg == dataReg)
        return readData();
    if (reg != commandReg)
        return 0;
    // Data request shows from the command until the last word has moved, in either direction.
    // Commands complete within the register write, so there is no busy state to report.
    uint8_t status = image.isOpen() ? statusReady : statusFault;
    if (pending > 0)
        status |= statusDataRequest;
    return status;
}

void AtaDrive::writeRegister(int reg, uint16_t value)
{
    uint8_t low = static_cast<uint8_t>(value);
    switch (reg & regMask) {
    case dataReg:
        writeData(value);
        break;
    case sectorCountReg:
        sectorCount = low;
        break;
    case lbaLowReg:
        // Each address register replaces its own bits and keeps the others, so they may be written
        // in any order: 0x45, 0x23 and 0x01 here and in the next two, with low bits 0 in the
        // device register, give LBA 0x00012345.
        lba = (lba & ~0xFF) | low;
        break;
    case lbaMidReg:
        lba = (lba & ~0xFF00) | low << 8;
        break;
    case lbaHighReg:
        lba = (lba & ~0xFF0000) | low << 16;
        break;
    case deviceReg:
        lba = (lba & 0x00FFFFFF) | (low & deviceLbaHighBits) << 24;
        driveSelect = (low & deviceDriveSelect) != 0;
        lbaMode = (low & deviceLbaMode) != 0;
        break;
    case commandReg:
        execute(low);
        break;
    default:
        break;
    }
}

void AtaDrive::execute(uint8_t newCommand)
{
    command = newCommand;
    switch (command) {
    case cmdReadSector:
    case cmdReadSectorNoRetry:
        readSector();
        break;
    case cmdWriteSector:
    case cmdWriteSectorNoRetry:
        startWrite();
        break;
    case cmdIdentify:
        identify();
        break;
    // An unknown command is only remembered; a transfer in progress keeps its place.
    default:
        break;
    }
}

void AtaDrive::startTransfer(Transfer direction)
{
    transfer = direction;
    pending = sectorWords;
    bufPos = 0;
}

void AtaDrive::readSector()
{
    if (!image.isOpen())
        return;
    uint8_t bytes[sectorSize];
    image.read(static_cast<int64_t>(lba) * sectorSize, bytes, sectorSize);
    for (int i = 0; i < sectorWords; ++i)
        buffer[i] = static_cast<uint16_t>(bytes[2 * i] | bytes[2 * i + 1] << 8);
    startTransfer(Transfer::toHost);
}

void AtaDrive::startWrite()
{
    if (!image.isOpen())
        return;
    // Fixed now, so that address registers written during the transfer do not move the sector. The
    // widening comes first because LBA 0x0FFFFFFF times 512 does not fit 32 bits.
    transferPos = static_cast<int64_t>(lba) * sectorSize;
    startTransfer(Transfer::fromHost);
}

void AtaDrive::identify()
{
    buffer.fill(0);
    buffer[idGeneralConfig] = idFixedDisk;
    putText(&buffer[idSerialNumber], "0000000000");
    putText(&buffer[idFirmwareRevision], "v.1.00");
    putText(&buffer[idModelNumber], "Kadmi Virtual ATA Controller");
    buffer[idCapabilities] = idLbaAndDma;
    buffer[idPioTiming] = idPioTimingValue;
    buffer[idDmaTiming] = idDmaTimingValue;
    // A count past 32 bits shows as the largest one rather than a small disk.
    uint32_t sectors = static_cast<uint32_t>(std::min<int64_t>(image.getSize() / sectorSize, UINT32_MAX));
    // The bytes go in swapped: 0x00012345 sectors put 0x4523 in words 57 and 60 and 0x0100 in
    // words 58 and 61.
    buffer[idCapacityLow] = buffer[idLbaCapacityLow] = swapBytes(sectors);
    buffer[idCapacityHigh] = buffer[idLbaCapacityHigh] = swapBytes(sectors >> 16);
    startTransfer(Transfer::toHost);
}

uint16_t AtaDrive::readData()
{
    // The count also bounds the buffer position: after 256 words a read gives 0 instead of running
    // past the end.
    if (pending == 0 || transfer != Transfer::toHost)
        return 0;
    --pending;
    return buffer[bufPos++];
}

void AtaDrive::writeData(uint16_t value)
{
    if (pending == 0 || transfer != Transfer::fromHost)
        return;
    buffer[bufPos++] = value;
    // Earlier words stay in the buffer only, so a write given up before its 256th word leaves the
    // image unchanged.
    if (--pending == 0)
        storeSector();
}

void AtaDrive::storeSector()
{
    transfer = Transfer::none;
    // A read-only image takes the words and drops the sector.
    uint8_t bytes[sectorSize];
    for (int i = 0; i < sectorWords; ++i) {
        bytes[2 * i] = static_cast<uint8_t>(buffer[i]);
        bytes[2 * i + 1] = static_cast<uint8_t>(buffer[i] >> 8);
    }
    image.write(transferPos, bytes, sectorSize);
}
