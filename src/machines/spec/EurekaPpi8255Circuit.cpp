/*
 * Each port write goes first to SpecPpi8255Circuit and then to the ROM disk, so both see the same
 * lines, and a read of port B joins what the two return. A write to port C also latches
 * romDiskEnabled, which later reads of port B consult, and picks the renderer's mode.
 */
#include "machines/spec/EurekaPpi8255Circuit.h"

#include "core/PropertyParsers.h"
#include "machines/spec/EurekaRenderer.h"
#include "machines/spec/SpecRomDisk.h"

namespace {
constexpr uint8_t romDiskHighBits = 0x7F; // address bits 8-14; bit 15 stays 0
} // namespace

EurekaPpi8255Circuit::EurekaPpi8255Circuit(const std::string& romDiskFileName)
    : romDisk(romDiskFileName.empty() ? new SpecRomDisk : new SpecRomDisk(romDiskFileName))
{
}

EurekaPpi8255Circuit::~EurekaPpi8255Circuit() = default;

bool EurekaPpi8255Circuit::setProperty(const std::string& propertyName, const PropertyValueList& values)
{
    if (SpecPpi8255Circuit::setProperty(propertyName, values))
        return true;
    if (propertyName == "crtRenderer") {
        return borrowObject(values[0], crtRenderer);
    }
    return false;
}

uint8_t EurekaPpi8255Circuit::getPortB()
{
    const uint8_t value = SpecPpi8255Circuit::getPortB();
    // Either side can pull a line to 0: FB from the keyboard and 7E from the disk read as 7A.
    return romDiskEnabled ? static_cast<uint8_t>(value & romDisk->getPortB()) : value;
}

void EurekaPpi8255Circuit::setPortA(uint8_t value)
{
    SpecPpi8255Circuit::setPortA(value);
    romDisk->setPortA(value);
}

void EurekaPpi8255Circuit::setPortC(uint8_t value)
{
    SpecPpi8255Circuit::setPortC(value);
    romDisk->setPortC(value & romDiskHighBits);
    romDiskEnabled = (value & romDiskOnBit) != 0;
    if (crtRenderer)
        crtRenderer->setColorMode((value & colorModeBit) != 0);
}
