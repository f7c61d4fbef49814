#include "devices/PpiAtaAdapter.h"

#include "core/PropertyParsers.h"
#include "devices/AtaDrive.h"

bool PpiAtaAdapter::setProperty(const std::string& propertyName, const PropertyValueList& values)
{
    if (EmuObject::setProperty(propertyName, values))
        return true;
    if (propertyName == "ataDrive")
        return borrowObject(values[0], ataDrive);
    return false;
}

void PpiAtaAdapter::setPortA(uint8_t value)
{
    // The reset line is level-sensitive: it is not stored, so every write
    // with it held resets the drive again and no strobe gets through.
    if (ataDrive && (value & controlReset) && !(control & controlReset)) {
        ataDrive->reset();
        return;
    }
    if ((value & controlChipSelectBits) != controlChipSelected)
        return;
    int reg = value & controlRegisterBits;
    if (ataDrive && rises(value, controlWrite)) {
        uint16_t word = reg == AtaDrive::dataReg ? static_cast<uint16_t>(dataHigh << 8 | dataLow) : dataLow;
        ataDrive->writeRegister(reg, word);
    } else if (ataDrive && rises(value, controlRead)) {
        uint16_t word = ataDrive->readRegister(reg);
        if (reg == AtaDrive::dataReg)
            dataHigh = static_cast<uint8_t>(word >> 8);
        dataLow = static_cast<uint8_t>(word);
    }
    control = value;
}
