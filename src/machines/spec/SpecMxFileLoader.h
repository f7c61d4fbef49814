#pragma once
// The Specialist-MX's program files: a text descriptor (the file opened)
// holding, in hexadecimal and apart by white space, the load address, the
// start address and, optionally, the name of a Monitor image; and the
// program itself in the file of the same name with the extension ".i80".
//
// Loaded without being started, the program goes into the RAM disk as its
// first directory entry ("ramDiskAddrSpace"); started, it is copied into the
// RAM page after a warm-up from reset and run from its start address.
//
// The Monitor image is a file of the machine's own directory, named by its
// base name only (a name with a directory part is refused: the descriptor is
// outside input); characters 3-6 of the name are the hexadecimal address it
// is loaded at and, started, run from during the warm-up (MON8000.BIN: 8000).
//
// Properties: those of every loader, "ramDiskAddrSpace" (the RAM disk's
// first page) and "pageMapper" (the mapper whose page 1 is the RAM page).
#include <cstdint>
#include <string>
#include <vector>

#include "devices/FileLoader.h"

class AddrSpaceMapper;

class SpecMxFileLoader : public FileLoader {
public:
    static constexpr int ramPage = 1;

    struct Descriptor {
        uint16_t loadAddress = 0;
        uint16_t startAddress = 0;
        std::string monitorName; // empty: no Monitor
    };

    bool setProperty(const std::string& propertyName, const PropertyValueList& values) override;
    bool loadFile(const std::string& fileName, bool run) override;

    static Descriptor parseDescriptor(const std::string& text);
    // Over every byte but the last, 257 times the byte; the last adds to the
    // low byte alone.
    static uint16_t checksum(const std::vector<uint8_t>& program);
    // Whether the program fits below 0x10000 from the load address.
    static bool fitsInMemory(uint16_t loadAddress, size_t size);

private:
    void writeDirectoryEntry(uint16_t loadAddress, const std::vector<uint8_t>& program);
    // Answers false to end the load (a warning is logged), with the Monitor's
    // address in monitorAddress (0: none to run).
    bool loadMonitor(const std::string& name, uint16_t& monitorAddress);
    void selectRamPage();

    AddressableDevice* ramDiskAddrSpace = nullptr; // not owned
    AddrSpaceMapper* pageMapper = nullptr;         // not owned
};
