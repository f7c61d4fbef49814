#pragma once
// The WD1793 floppy-disk controller as the machines' disk operating systems
// use it. Type I commands only move the track register; sector, multi-sector
// and address commands move bytes between the processor (or a DMA channel)
// and a raw floppy image. There is no rotation, step or settle time: a sector
// is there at once and each byte moves the moment it is read or written. The
// only signal that follows time is the index pulse. No interrupt or data
// request line is driven: programs poll the status; the machines read isBusy
// and isIrq where their hardware shows them.
//
//   A1 A0  write     read
//   0  0   command   status
//   0  1   track     track
//   1  0   sector    sector
//   1  1   data      data
//
// Commands (command byte >> 4; the low four bits, verify, head load, rate and
// side compare, are ignored):
//   0 Restore, 1 Seek, 2-3 Step, 4-5 Step In, 6-7 Step Out (type I: the track
//   register, status busy, irq set); 8 Read Sector, 9 Read Sectors, 10 Write
//   Sector, 11 Write Sectors, 12 Read Address, 13 Force Interrupt; 14 Read
//   Track and 15 Write Track are only remembered.
//
// Status: bit 0 busy, bit 1 data request (after type I and Force Interrupt:
// the index pulse, 3 ms every 200 ms), bit 2 lost data (after type I: track
// 0), bit 4 record not found (a sector outside the image: its bytes read 0
// and writes to it are dropped), bit 5 head loaded, bit 6 write protected,
// bit 7 not ready (no image in the selected drive).
//
// With a DMA channel ("dma"), the status read that follows a sector or
// address command moves that whole sector or ID field through the channel.
//
// Properties (offered to EmuObject first):
//   "fdImage"  drive (0 to 3), FdImage object name
//   "dma"      Dma8257 object name, channel (0 to 3)
#include <cstdint>
#include <string>

#include "core/AddressableDevice.h"

class Dma8257;
class FdImage;

enum FdcRegister {
    FDC_COMMAND_STATUS = 0,
    FDC_TRACK = 1,
    FDC_SECTOR = 2,
    FDC_DATA = 3,
};

enum FdcCommand {
    FDC_RESTORE = 0,
    FDC_SEEK = 1,
    FDC_STEP = 2,
    FDC_STEP_2 = 3,
    FDC_STEP_IN = 4,
    FDC_STEP_IN_2 = 5,
    FDC_STEP_OUT = 6,
    FDC_STEP_OUT_2 = 7,
    FDC_READ_SECTOR = 8,
    FDC_READ_SECTORS = 9,
    FDC_WRITE_SECTOR = 10,
    FDC_WRITE_SECTORS = 11,
    FDC_READ_ADDRESS = 12,
    FDC_FORCE_INTERRUPT = 13,
    FDC_READ_TRACK = 14,
    FDC_WRITE_TRACK = 15,
};

enum FdcStatus : uint8_t {
    FDC_BUSY = 0x01,
    FDC_DATA_REQUEST = 0x02, // type I and Force Interrupt: the index pulse
    FDC_LOST_DATA = 0x04,    // type I and Force Interrupt: track 0
    FDC_RECORD_NOT_FOUND = 0x10,
    FDC_HEAD_LOADED = 0x20,
    FDC_WRITE_PROTECTED = 0x40,
    FDC_NOT_READY = 0x80,
};

class Fdc1793 : public AddressableDevice {
public:
    static constexpr int numDrives = 4;
    static constexpr int lastTrack = 79;

    void reset() override;
    bool setProperty(const std::string& propertyName, const PropertyValueList& values) override;
    std::string getDebugInfo() override;

    void writeByte(int addr, uint8_t value) override;
    uint8_t readByte(int addr) override;

    // The machine's drive-select register: 0 to 3; any other drive selects none.
    void setDrive(int newDrive) { drive = newDrive; }
    void setHead(int newHead) { head = newHead; }
    bool isBusy() const { return transferState != TRANSFER_NONE; }
    bool isIrq() const { return irq; }

private:
    enum TransferState { TRANSFER_NONE = 0, TRANSFER_READ = 1, TRANSFER_WRITE = 2 };

    static constexpr int idFieldSize = 6;
    static constexpr uint8_t sectorSizeCode = 3;
    static constexpr int64_t indexPeriodUs = 200000; // 300 turns a minute
    static constexpr int64_t indexPulseUs = 3000;

    FdImage* selectedImage() const;
    bool isTypeOneOrInterrupt() const;

    void writeCommand(uint8_t value);
    void stepTo(int newTrack);
    void startSectorTransfer(TransferState state);
    void startReadAddress();
    void writeData(uint8_t value);
    uint8_t readData();
    void sectorDone(uint8_t nextSectorStatus);
    uint8_t readStatus();
    bool indexPulse() const;
    void prepareNextStatus();
    void transferByDma();
    uint8_t recordBits() const;

    FdImage* images[numDrives] = {}; // not owned
    Dma8257* dma = nullptr;          // not owned
    int dmaChannel = 0;
    int drive = 0;
    int head = 0;
    uint8_t track = 0;
    uint8_t sector = 1;
    uint8_t data = 0;
    uint8_t status = 0;
    bool stepIn = true;              // the last step went towards higher tracks
    int command = 0;                 // last command byte >> 4
    TransferState transferState = TRANSFER_NONE;
    uint8_t idField[idFieldSize] = {};
    int idBytesLeft = 0;
    bool irq = false;                // set by type I commands, cleared by a status read
};
