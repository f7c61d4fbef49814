/*
 * Copies a list of memory pages to a host file and back, asking for the file name first. Saving
 * and loading walk the pages in index order without seeking, so savePage, loadPage and pageBytes
 * must agree on how many bytes each page takes. Their sum, imageSize, is what both directions
 * check the file against.
 */
#include "devices/RamDisk.h"

#include <algorithm>

#include "bus/Ram.h"
#include "core/AddressableDevice.h"
#include "core/Emulation.h"
#include "core/LogStream.h"
#include "core/Platform.h"
#include "core/PropertyParsers.h"
#include "host/EmuWindow.h"
#include "host/Pal.h"
#include "host/PalFile.h"

namespace {

std::string askForFile(Platform* platform, const std::string& title, const std::string& filter, bool save)
{
    // Without a platform the dialog simply gets no parent window.
    EmuWindow* window = platform ? platform->getWindow() : nullptr;
    std::string name = palFileDialog(title, filter, save, window);
    if (theEmulation)
        theEmulation->raiseActiveWindow();
    return name;
}

} // namespace

bool RamDisk::isValidGeometry(int64_t pageCount, int64_t pageSize)
{
    // Dividing the limit instead of multiplying the arguments cannot overflow, and the check for
    // at least one page comes first, so the divisor is never 0. With 65536 pages the largest page
    // is 32767 bytes.
    return pageCount >= 1 && pageCount <= maxPages && pageSize >= 1 && pageSize <= maxImageSize / pageCount;
}

RamDisk::RamDisk(int pageCount, int pageSize) : pageCount(pageCount), pageSize(pageSize), pages(pageCount, nullptr) {}

bool RamDisk::setProperty(const std::string& propertyName, const PropertyValueList& values)
{
    if (EmuObject::setProperty(propertyName, values))
        return true;
    if (propertyName == "page") {
        if (!values[0].isInt())
            return false;
        int64_t index = values[0].asInt();
        if (index < 0 || index >= pageCount)
            return true; // beyond the disk: nothing to assign
        return borrowObject(values[1], pages[index]);
    }
    if (propertyName == "filter") {
        filter = values[0].asString();
        return true;
    }
    return false;
}

int64_t RamDisk::pageBytes(int index) const
{
    // For 16384-byte pages, a Ram of 65536 bytes counts 65536 and one of 8192 still counts 16384,
    // as does any other device or an empty slot.
    auto* ram = dynamic_cast<Ram*>(pages[index]);
    return ram ? std::max<int64_t>(ram->getSize(), pageSize) : pageSize;
}

int64_t RamDisk::imageSize() const
{
    int64_t size = 0;
    for (int i = 0; i < pageCount; ++i)
        size += pageBytes(i);
    return size;
}

bool RamDisk::saveToFile()
{
    std::string name = askForFile(platform, "Save RAM disk file", filter, true);
    if (name.empty())
        return false;
    PalFile file;
    if (!file.open(name, "w")) {
        logStream << "RAM disk file \"" + name + "\" cannot be written\n";
        return false;
    }
    for (int i = 0; i < pageCount; ++i)
        savePage(file, i);
    // A full disk or a failing device shows as a short file.
    bool complete = file.getPos() == imageSize();
    file.close();
    if (!complete)
        logStream << "RAM disk file \"" + name + "\" could not be written completely\n";
    return complete;
}

void RamDisk::savePage(PalFile& file, int index) const
{
    AddressableDevice* device = pages[index];
    // The count runs on through the loops, so the last one writes just the missing part: 8192
    // zeros after an 8192-byte Ram in a 16384-byte page, a full page of them for an empty slot,
    // none for a larger Ram.
    int64_t written = 0;
    if (auto* ram = dynamic_cast<Ram*>(device)) {
        const uint8_t* bytes = ram->getBuffer();
        for (; written < ram->getSize(); ++written)
            file.write8(bytes[written]);
    } else if (device) {
        for (; written < pageSize; ++written)
            file.write8(device->readByte(static_cast<int>(written)));
    }
    for (; written < pageSize; ++written)
        file.write8(0);
}

bool RamDisk::loadFromFile()
{
    std::string name = askForFile(platform, "Open RAM disk file", filter, false);
    if (name.empty())
        return false;
    PalFile file;
    if (!file.open(name, "r")) {
        logStream << "RAM disk file \"" + name + "\" cannot be read\n";
        return false;
    }
    // Checked before the first byte is stored, so a file that does not fit leaves memory as it
    // was.
    if (file.getSize() != imageSize()) {
        logStream << "Invalid file size: " + name + "\n";
        return true;
    }
    // Each call must consume exactly pageBytes(i), or all later pages would load shifted.
    for (int i = 0; i < pageCount; ++i)
        loadPage(file, i);
    return true;
}

void RamDisk::loadPage(PalFile& file, int index)
{
    AddressableDevice* device = pages[index];
    if (auto* ram = dynamic_cast<Ram*>(device)) {
        uint8_t* bytes = ram->getBuffer();
        for (int i = 0; i < ram->getSize(); ++i)
            bytes[i] = file.read8();
        // Steps over the zeros that savePage put after a short Ram.
        if (ram->getSize() < pageSize)
            file.skip(pageSize - ram->getSize());
    } else if (device) {
        for (int i = 0; i < pageSize; ++i)
            device->writeByte(i, file.read8());
    } else {
        file.skip(pageSize);
    }
}
