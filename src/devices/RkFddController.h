#pragma once
// The RK floppy interface: no controller chip, just an 8255 between the
// processor and the drive. The program sees the raw bytes of a track pass
// under the head at 125 kbit/s, a new byte every 64 us, 3125 bytes a turn of
// 200 ms, with an index window over the first 47 bytes (about 3 ms); it steps
// the head and reads (through RkFddRegister on the address bus) or writes
// (port A) the byte under the head. Where the head is follows from emulated
// time alone, so nothing runs between accesses.
//
// Each track is one 3125-byte sector of its image, so the byte under the head
// is that sector's byte at the head position.
//
//   port A  write: the byte to write under the head
//   port B  read, status: bit 7 = 1 a new byte since the previous access,
//           bit 6 = 0 in the index window, bit 5 = 0 at track 0, bit 4 = 0,
//           bit 3 = 0 the disk is write-protected, bits 2-0 = 1
//   port C  write, control: bit 0 write enable (low), bit 1 step direction
//           (1 outwards, towards track 0), bit 2 side, bit 3 drive (1 drive 0,
//           0 drive 1), bit 4 step (low: a falling edge moves the head)
//
// Properties (offered to EmuObject first):
//   "fddRegister"  the RkFddRegister that reads the byte under the head
//   "fdImage"      drive (0 or 1), FdImage object name
#include <cstdint>

#include "devices/Ppi8255Circuit.h"

class FdImage;
class RkFddRegister;

enum RkFddControl : uint8_t {
    RK_FDD_WRITE_DISABLE = 0x01,
    RK_FDD_STEP_OUT = 0x02,
    RK_FDD_SIDE = 0x04,
    RK_FDD_DRIVE_0 = 0x08,
    RK_FDD_NO_STEP = 0x10,
};

enum RkFddStatus : uint8_t {
    RK_FDD_NEW_BYTE = 0x80,
    RK_FDD_NOT_INDEX = 0x40,
    RK_FDD_NOT_TRACK_0 = 0x20,
    RK_FDD_ALWAYS_LOW = 0x10,
    RK_FDD_WRITABLE = 0x08,
};

class RkFddController : public Ppi8255Circuit {
public:
    static constexpr int numDrives = 2;
    static constexpr int bitRate = 125000;
    static constexpr int bytesPerTrack = 3125;
    static constexpr int indexBytes = 47;
    static constexpr int lastTrack = 79;

    RkFddController();

    bool setProperty(const std::string& propertyName, const PropertyValueList& values) override;

    uint8_t getPortA() override { return 0xFF; }
    uint8_t getPortB() override;
    uint8_t getPortC() override { return 0xFF; }
    void setPortA(uint8_t value) override;
    void setPortB(uint8_t value) override { (void)value; }
    void setPortC(uint8_t value) override;

    // RkFddRegister's read: the byte under the head.
    uint8_t readData();

    int getTrack() const { return track; }
    int getPosition() const { return position; }
    int getByteTicks() const { return byteTicks; }

private:
    void updateHeadPosition();
    FdImage* selectedImage() const { return images[drive]; }

    RkFddRegister* fddRegister = nullptr;      // not owned
    FdImage* images[numDrives] = {};           // not owned
    int byteTicks;                             // master-clock ticks a byte passes in
    int drive = 0;
    int track = 0;
    int side = 0;
    int position = 0;                          // the byte under the head, 0 to 3124
    uint64_t lastByteIndex = 0;                // bytes since time 0 at the previous access
    bool newByte = false;
    bool inIndex = false;
    bool writeEnabled = false;
    bool prevStepLine = false;
};
