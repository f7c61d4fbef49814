#pragma once
// Keeps what the emulated programs store on a machine's RAM disk from one run
// to the next: the disk is a list of memory pages (normally Ram objects) that
// the configuration assigns by index, saved to a file and loaded back by host
// commands. It emulates no hardware and touches memory only while loading.
//
// The file has no header: the pages in index order, each pageSize bytes, but
// a Ram page its whole size when that is larger (so what was saved always
// loads back); a Ram smaller than a page is followed by zeros, a page never
// assigned is all zeros. A file of any other size is refused on loading.
//
// Properties (offered to EmuObject first):
//   "page"    index, object name of the bus device holding that page
//   "filter"  the file dialog's "description|pattern|..." filter
#include <cstdint>
#include <string>
#include <vector>

#include "core/EmuObject.h"

class AddressableDevice;
class PalFile;

class RamDisk : public EmuObject {
public:
    static constexpr int64_t maxPages = 65536;
    static constexpr int64_t maxImageSize = 0x7FFFFFFF;

    // At least one page of at least one byte, and a file of at most 2 GiB.
    static bool isValidGeometry(int64_t pageCount, int64_t pageSize);

    RamDisk(int pageCount, int pageSize);

    bool setProperty(const std::string& propertyName, const PropertyValueList& values) override;

    // The RAM disk commands: ask for a file, then save or load. A cancelled
    // dialog or a file that does not open answers false and changes nothing.
    bool saveToFile();
    bool loadFromFile();

    // The size of the file the pages make.
    int64_t imageSize() const;

private:
    int64_t pageBytes(int index) const;
    void savePage(PalFile& file, int index) const;
    void loadPage(PalFile& file, int index);

    int pageCount;
    int pageSize;
    std::vector<AddressableDevice*> pages; // not owned; null where none is assigned
    std::string filter;
};
