#include "cpu/CpuHook.h"

#include "core/AddressableDevice.h"
#include "core/PropertyParsers.h"
#include "cpu/Cpu.h"

CpuHook::~CpuHook()
{
    if (cpu)
        cpu->removeHook(this);
}

bool CpuHook::setProperty(const std::string& propertyName, const PropertyValueList& values)
{
    if (EmuObject::setProperty(propertyName, values))
        return true;
    if (propertyName == "enabled") {
        // Any other word is accepted and leaves the hook as it was.
        parseYesNo(values[0], enabled);
        return true;
    }
    if (propertyName == "tapeRedirector") {
        return borrowObject(values[0], tapeRedirector);
    }
    if (propertyName == "signature") {
        setSignature(values[0].asString());
        return true;
    }
    return false;
}

std::string CpuHook::getPropertyValue(const std::string& propertyName)
{
    if (propertyName == "enabled")
        return yesNo(enabled);
    return EmuObject::getPropertyValue(propertyName);
}

namespace {

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

void CpuHook::setSignature(const std::string& text)
{
    // Pairs from the start while two characters remain; a last single digit
    // is dropped. A pair that is not hexadecimal reads as far as its digits go.
    for (size_t i = 0; i + 1 < text.size(); i += 2) {
        int high = hexDigit(text[i]);
        int low = hexDigit(text[i + 1]);
        int value = 0;
        if (high >= 0)
            value = low >= 0 ? high * 16 + low : high;
        signature.push_back(static_cast<uint8_t>(value));
    }
    hasSignature = !signature.empty();
}

bool CpuHook::checkSignature()
{
    AddressableDevice* bus = cpu ? cpu->getAddrSpace() : nullptr;
    for (size_t i = 0; i < signature.size(); ++i) {
        uint16_t at = static_cast<uint16_t>(addr + i);
        uint8_t actual = bus ? bus->readByte(at) : Cpu::noBusValue;
        if (actual != signature[i])
            return false;
    }
    return true;
}
