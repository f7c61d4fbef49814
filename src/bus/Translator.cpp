/*
 * Rewires address and data lines in front of one target. One table gives each field its property
 * name, width and initial value; setProperty searches it by name, and the transforms read the
 * resulting fields array. An access translates the address first, then the data: before the target
 * sees it on a write, after the target answers on a read.
 */
#include "bus/Translator.h"

#include <cstring>

namespace {

// Shifting a 32-bit value by 32 or more is undefined in C++.
constexpr int maxShift = 31;
// A width of 0 marks a shift: clamped instead of cut.
constexpr int shiftWidth = 0;

// Rows are matched to fields by position alone: a row out of enum order would make a property set
// a different field.
struct FieldInfo {
    const char* name;
    int widthMask;
    int initial;
};

// In the order of Translator::Field; each direction's fields run
// RShift, LShift, AndMask, OrMask, XorMask, AddValue, SubValue.
constexpr FieldInfo fieldInfo[Translator::fieldCount] = {
    {"addrRShift", shiftWidth, 0},  {"addrLShift", shiftWidth, 0},  {"addrAndMask", 0xFFFF, 0xFFFF},
    {"addrOrMask", 0xFFFF, 0},      {"addrXorMask", 0xFFFF, 0},     {"addrAddValue", 0xFFFF, 0},
    {"addrSubValue", 0xFFFF, 0},
    {"writeRShift", shiftWidth, 0}, {"writeLShift", shiftWidth, 0}, {"writeAndMask", 0xFF, 0xFF},
    {"writeOrMask", 0xFF, 0},       {"writeXorMask", 0xFF, 0},      {"writeAddValue", 0xFF, 0},
    {"writeSubValue", 0xFF, 0},
    {"readRShift", shiftWidth, 0},  {"readLShift", shiftWidth, 0},  {"readAndMask", 0xFF, 0xFF},
    {"readOrMask", 0xFF, 0},        {"readXorMask", 0xFF, 0},       {"readAddValue", 0xFF, 0},
    {"readSubValue", 0xFF, 0},
};

// Offsets within one direction's group of fields.
constexpr int rShift = 0, lShift = 1, andMask = 2, orMask = 3, xorMask = 4;

} // namespace

Translator::Translator(AddressableDevice* target) : target(target)
{
    // With these values data passes unchanged and the address is cut to 16 bits: 0x12345 reaches
    // the target as 0x2345.
    for (int i = 0; i < fieldCount; ++i)
        fields[i] = fieldInfo[i].initial;
}

int Translator::translateAddr(int addr) const
{
    // Arithmetic right shift of the 32-bit address; the 16-bit masks bound the result.
    unsigned shifted = static_cast<unsigned>(addr >> fields[addrRShift]) << fields[addrLShift];
    // With addrRShift 1, addrAndMask 0xFF, addrOrMask 0x4000 and addrXorMask 1, address 0x1235
    // shifts to 0x091A, is masked to 0x1A, becomes 0x401A and ends as 0x401B.
    unsigned masked = (shifted & static_cast<unsigned>(fields[addrAndMask])) | static_cast<unsigned>(fields[addrOrMask]);
    return static_cast<int>(masked ^ static_cast<unsigned>(fields[addrXorMask]));
}

// The write and read groups share one layout, so first picks the direction: writeRShift + andMask
// is writeAndMask.
uint8_t Translator::translateData(uint8_t value, int first) const
{
    unsigned v = (static_cast<unsigned>(value) >> fields[first + rShift]) & 0xFF;
    v <<= fields[first + lShift];
    // Bits shifted above bit 7 are dropped by the AND mask. For 0xA5 with RShift 4, LShift 1,
    // OrMask 1 and XorMask 0xFF: 0x0A, 0x14, 0x15, then 0xEA.
    v = ((v & static_cast<unsigned>(fields[first + andMask])) | static_cast<unsigned>(fields[first + orMask])) ^
        static_cast<unsigned>(fields[first + xorMask]);
    return static_cast<uint8_t>(v);
}

uint8_t Translator::readByte(int addr)
{
    return translateData(target->readByte(translateAddr(addr)), readRShift);
}

void Translator::writeByte(int addr, uint8_t value)
{
    target->writeByte(translateAddr(addr), translateData(value, writeRShift));
}

bool Translator::setProperty(const std::string& propertyName, const PropertyValueList& values)
{
    // Goes straight to EmuObject, so the addrMask and tag handling of AddressableDevice is not
    // used.
    if (EmuObject::setProperty(propertyName, values))
        return true;
    for (int i = 0; i < fieldCount; ++i) {
        if (propertyName != fieldInfo[i].name)
            continue;
        // Kept in 64 bits until clamped or masked, so a large shift ends at 31 instead of being
        // truncated first. A shift of -1 becomes 0, while -1 for addrAndMask becomes 0xFFFF.
        int64_t value = values[0].asInt();
        if (fieldInfo[i].widthMask == shiftWidth)
            fields[i] = value < 0 ? 0 : value > maxShift ? maxShift : static_cast<int>(value);
        else
            fields[i] = static_cast<int>(value & fieldInfo[i].widthMask);
        return true;
    }
    return false;
}
