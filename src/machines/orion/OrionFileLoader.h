#pragma once
// The loader of Orion program files (.bru, .rko): one file of the ORDOS disk,
// a record of little-endian words:
//
//   offset  size  content
//   0       8     name
//   8       2     load and start address
//   10      2     program length L
//   12      4     attributes
//   16      L     the program
//   16 + L        padding to the next multiple of 16
//
// A file whose length word reads 0 carries a 77-byte prefix, and the record
// starts after it. The record takes R = ((L - 1) | 0x0F) + 17 bytes: the
// header and the program rounded up to 16 (16 for an empty program).
//
// Loaded without run, the record goes to the RAM disk ("ramDiskAddrSpace"),
// ORDOS drive B:, at address 0 and is followed by the FF that ends the
// directory; loaded with run, the machine is reset and warmed up, PC is set to
// the record's address, and the program is written there through "addrSpace".
// Every check comes before the first write: a refused file leaves memory and
// the RAM disk untouched.
//
// Property (after those of FileLoader): "ramDiskAddrSpace" (any bus device).
#include <cstdint>

#include "devices/FileLoader.h"

class OrionFileLoader : public FileLoader {
public:
    // Processor clocks from the reset until the monitor waits at its prompt.
    static constexpr int orionSkipTicks = 3000000;

    OrionFileLoader();

    bool setProperty(const std::string& propertyName, const PropertyValueList& values) override;
    bool loadFile(const std::string& fileName, bool run) override;

    struct Record {
        int offset = 0;  // where the record starts in the file
        int address = 0; // load and start address
        int length = 0;  // L, the program bytes
        int size = 0;    // R, the record with its header and padding
    };
    // False when the file is too short for its prefix, header or record.
    static bool parseRecord(const uint8_t* data, int size, Record& record);

private:
    void writeToRamDisk(const uint8_t* record, int size);
    void writeProgram(const uint8_t* program, const Record& record);

    AddressableDevice* ramDiskAddrSpace = nullptr; // not owned
};
