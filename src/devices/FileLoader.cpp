#include "devices/FileLoader.h"

#include <cstdint>

#include "core/AddressableDevice.h"
#include "core/Emulation.h"
#include "core/LogStream.h"
#include "core/Platform.h"
#include "core/PropertyParsers.h"
#include "cpu/Cpu8080Compatible.h"
#include "devices/TapeRedirector.h"
#include "host/EmuWindow.h"
#include "host/Pal.h"

bool FileLoader::setProperty(const std::string& propertyName, const PropertyValueList& values)
{
    if (EmuObject::setProperty(propertyName, values))
        return true;
    if (propertyName == "filter") {
        filter = values[0].asString();
        return true;
    }
    if (propertyName == "addrSpace") {
        // Any bus device will do; without one loadFile refuses rather than
        // write nowhere.
        return borrowObject(values[0], addrSpace);
    }
    if (propertyName == "skipTicks") {
        // Processor clocks; their product with the processor's divider must
        // stay within 64 bits.
        return parseIntInRange(values[0], 0, INT32_MAX, skipTicks);
    }
    if (propertyName == "tapeRedirector") {
        return borrowObject(values[0], tapeRedirector);
    }
    if (propertyName == "allowMultiblock")
        return parseYesNo(values[0], allowMultiblock);
    return false;
}

std::string FileLoader::getPropertyValue(const std::string& propertyName)
{
    // Only a loader that can hand blocks over shows the switch in its settings.
    if (propertyName == "allowMultiblock")
        return multiblockAvailable ? yesNo(allowMultiblock) : std::string();
    return EmuObject::getPropertyValue(propertyName);
}

bool FileLoader::chooseAndLoad(bool run)
{
    EmuWindow* window = platform ? platform->getWindow() : nullptr;
    std::string fileName = palFileDialog("Open file", filter, false, window);
    if (theEmulation)
        theEmulation->raiseActiveWindow();
    if (fileName.empty())
        return true;
    if (loadFile(fileName, run))
        return true;
    logStream << "Error loading file: " + fileName + "\n";
    return false;
}

std::unique_ptr<uint8_t[]> FileLoader::readProgramFile(const std::string& fileName, int& size) const
{
    size = 0;
    if (!addrSpace)
        return nullptr;
    return std::unique_ptr<uint8_t[]>(palReadFile(fileName, size, false));
}

Cpu8080Compatible* FileLoader::warmUp()
{
    if (!platform)
        return nullptr;
    platform->reset();
    auto* cpu = dynamic_cast<Cpu8080Compatible*>(platform->getCpu());
    if (!cpu || !theEmulation)
        return nullptr;
    cpu->setHooksDisabled(true);
    theEmulation->runTicksIfNotPaused(static_cast<uint64_t>(skipTicks) * static_cast<uint64_t>(cpu->getClockDivider()));
    cpu->setHooksDisabled(false);
    return cpu;
}

void FileLoader::handOverToTape(const std::string& fileName, int fileSize, int remaining)
{
    if (!allowMultiblock || !tapeRedirector || remaining <= 0)
        return;
    // The same file, open at the next block; the fixed name is cleared again
    // so that a later tape access, once this file is closed, asks the user.
    tapeRedirector->assignFile(fileName, "r");
    tapeRedirector->openFile();
    tapeRedirector->assignFile(std::string(), "r");
    tapeRedirector->seek(fileSize - remaining);
}
