#pragma once
// The Lvov's program files, put straight into memory:
//
//   tape file  "LVOV/2.0/", type, 6-byte name, body (.lvt, and .lv0 ...
//              .lv9 for the further files of a chain)
//   CAS file   MSX-style blocks: marker, type (ten times) and name, then a
//              second block whose body is that of a tape file
//   dump       "LVOV/DUMP/2.0/H+", a byte, 64 KiB of memory, 16 KiB of video
//              memory, 256 port bytes, BC DE HL AF (high byte first), SP PC
//              (low byte first): 82205 bytes or more
//
// Bodies by type: D0 machine code (start, end, entry, low byte first, then
// the bytes from start to end), D3 BASIC (the program text, put where the
// BASIC in RAM keeps its program). Other types in a tape file load nothing.
//
// A started machine-code program returns through the ROM's own autostart
// (DD2F, then 0589 in the BASIC); a BASIC program is started by RUN put into
// the keyboard buffer. These addresses belong to one ROM: before relying on
// them the loader checks the ROM's bytes there and refuses the load with a
// message under another ROM.
//
// A started file with multi-block files allowed hands the tape redirector
// the next file of its chain (game.lvt: game.lv0), or the rest of the same
// file, and sets the wanted name to "any" so that the program's next tape
// load reads it.
//
// Properties (besides those of FileLoader): "videoAddrSpace" (where a dump's
// video memory goes), "ioAddrSpace" (the port writes of a start and a dump).
#include <cstdint>
#include <memory>
#include <string>

#include "devices/FileLoader.h"

class AddressableDevice;

class LvovFileLoader : public FileLoader {
public:
    static constexpr uint8_t typeMachineCode = 0xD0;
    static constexpr uint8_t typeBasic = 0xD3;
    static constexpr int dumpSize = 82205;

    // A run of ROM bytes the loader relies on.
    struct RomPlace {
        uint16_t addr;
        int count;
        uint8_t bytes[9];
    };
    static const RomPlace romPlaces[];
    static const int romPlaceCount;
    // Whether the ROM seen through bus is the one whose addresses the loader
    // uses.
    static bool knowsRom(AddressableDevice* bus);

    LvovFileLoader();

    bool setProperty(const std::string& propertyName, const PropertyValueList& values) override;
    bool loadFile(const std::string& fileName, bool run) override;

private:
    bool loadBody(uint8_t type, int offset, bool run);
    bool loadMachineCode(int offset, bool run);
    bool loadBasic(int offset, bool run);
    bool loadDump(bool run);
    // The next file for the started program's tape load.
    void handOverNextFile(int remaining);
    bool romKnown();
    bool haveIoAddrSpace();
    void releaseFile();

    AddressableDevice* videoAddrSpace = nullptr; // not owned
    AddressableDevice* ioAddrSpace = nullptr;    // not owned

    // The file being loaded.
    std::string fileName;
    int fileSize = 0;
    std::unique_ptr<uint8_t[]> fileData;
};
