#pragma once
// The SD controller of the RK family on an 8255, with a host directory
// standing in for the card: the machine boots from it, lists its
// directories, runs RK tape files from it and reads files byte by byte.
// Everything happens inside the port writes; there is no timing.
//
//   port  write                            read
//   A     a command byte                   the answer byte, or the boot ROM byte
//   B     boot ROM address (bits 6-0) and  0xFF
//         the handshake, strobe = bit 5 falling
//   C     nothing                          0xFF
//
// Every write to port B first shows the boot ROM byte its low seven bits
// address (the first 128 bytes of BOOT/BOOT.RK, 0xFF without it). The machine
// then announces itself with 44, 40, 00 on port B, strobes to read 40 and 42
// on port A, strobes once more, sends the command a byte a strobe (the byte
// on port A before the strobe) and reads the answer a byte a strobe. A write
// outside this pattern with any of bits 4-0 set starts the handshake again.
//
//   command                          answer
//   00 BOOT                          as RUN, for BOOT/SDBIOS.RK
//   01 VERSION                       01, "V1.0 (KADMI)    "
//   02 RUN name 00                   'G' start, 'O' length, the data, 'D'; or 04
//   03 DIR path 00 count             'E' and 20 bytes an entry, then 'C'; path
//                                    ":" goes on with the last listing; count 0: all
//   04 OPEN mode name 00             43 opened; 04 not found; 0C a mode other than 0
//   05 LSEEK whence offset           none of its own (the previous answer again);
//                                    0C for whence 100-102
//   06 READ count                    'O' n, n bytes from the position, 'D'
//   07, 08                           02 on port A at once, no answer phase
//   09 and above                     0C on port A at once, no answer phase
//
// Words are sent low byte first. The served directory belongs to the host,
// and the software in the machine is not trusted with anything else: names
// go through ServedDirectory, which refuses every way out of it. Files are
// read at most maxFileSize bytes at a time, and the controller writes
// nothing: there is no command that would.
//
// The handshake, the open file, its position and the listing survive a
// machine reset.
#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "devices/Ppi8255Circuit.h"
#include "devices/ServedDirectory.h"
#include "host/DirEntry.h"

enum RkSdCommand : uint8_t {
    RKSD_BOOT = 0,
    RKSD_VERSION = 1,
    RKSD_RUN = 2,
    RKSD_DIR = 3,
    RKSD_OPEN = 4,
    RKSD_LSEEK = 5,
    RKSD_READ = 6,
    RKSD_LAST_UNSUPPORTED = 8, // 7 and 8 exist on the card's firmware, not here
};

enum RkSdStatus : uint8_t {
    RKSD_ST_VERSION = 0x01,
    RKSD_ST_UNSUPPORTED = 0x02,
    RKSD_ST_NOT_FOUND = 0x04,
    RKSD_ST_TOO_LONG = 0x0B,
    RKSD_ST_BAD_PARAM = 0x0C,
    RKSD_ST_OPENED = 0x43,
};

class RkSdController : public Ppi8255Circuit {
public:
    static constexpr int bootRomSize = 128;
    static constexpr int maxCommandSize = 500;
    // The largest file RUN and OPEN take; an RK program is at most 64 KiB.
    static constexpr int64_t maxFileSize = 16 * 1024 * 1024;
    static constexpr uint8_t strobeBit = 0x20;
    static constexpr uint8_t restartBits = 0x1F;
    static constexpr uint8_t bootAddressBits = 0x7F;

    // dirName: the directory served, relative names from the program's directory.
    explicit RkSdController(const std::string& dirName);
    ~RkSdController() override;

    uint8_t getPortA() override { return dataOut; }
    uint8_t getPortB() override { return 0xFF; }
    uint8_t getPortC() override { return 0xFF; }
    void setPortA(uint8_t value) override { dataIn = value; }
    void setPortB(uint8_t value) override;
    void setPortC(uint8_t value) override { (void)value; }

    const std::string& getDir() const { return sdDir; }

private:
    enum Handshake { waitAnnounce, waitZero, sendFirstSync, sendSecondSync, waitCommand, takeCommand, answering };

    bool stepHandshake(uint8_t value, bool strobe);
    void takeCommandByte();
    void dispatch();
    void complete();
    void answer(std::initializer_list<uint8_t> bytes);
    // The command's bytes from first up to (not counting) end, as a name.
    std::string_view commandText(int first, int end) const;

    void runFile(std::string_view name);
    void listDirectory(std::string_view path, int count);
    void fillListing(std::string_view path);
    bool appendEntry(const DirEntry& entry);
    void appendWord(uint16_t word);
    void openFile(uint8_t mode, std::string_view name);
    void seek(uint8_t whence, int32_t offset);
    void readOpenFile(int count);

    std::string sdDir;      // absolute, ending with a separator
    ServedDirectory served;
    std::array<uint8_t, bootRomSize> bootRom;
    int handshakeState = waitAnnounce;
    uint8_t prevPortB = 0;
    uint8_t dataOut = 0;    // what port A reads
    uint8_t dataIn = 0;     // the last byte written to port A
    std::array<uint8_t, maxCommandSize> command{};
    int cmdLen = 0;
    std::vector<uint8_t> response;
    size_t respPos = 0;
    std::vector<uint8_t> openFileData; // the open file, whole (up to maxFileSize)
    bool fileOpen = false;
    int64_t position = 0;   // may lie anywhere, outside the file included
    std::deque<std::unique_ptr<DirEntry>> dirList; // the listing not yet sent
};
