/*
 * Turns host keys and typed characters into the machine's keys by placing two small tables around
 * the shared ones of KbdLayout. A host key goes through translateKey; a typed character goes
 * through translateChar, which also sets the Shift and language state it needs and corrects the
 * shared answer for digit keys.
 */
#include "machines/pk8000/Pk8000KbdLayout.h"

#include "core/PropertyParsers.h"

namespace {

// Taken before the shared tables, which give these keys otherwise.
constexpr HostKeyPair firstKeys[] = {
    {HK_PAGEUP, MK_RUSLAT},
    {HK_DELETE, MK_K81},
    {HK_INSERT, MK_K80},
};

// The keys beyond the shared tables.
constexpr HostKeyPair extraKeys[] = {
    {HK_F6, MK_K75},          {HK_F8, MK_K77},      {HK_F10, MK_K76},     {HK_F11, MK_K79},
    {HK_F12, MK_K78},         {HK_KP_DIVIDE, MK_K81}, {HK_KP_MULTIPLY, MK_K80}, {HK_KP_MINUS, MK_K67},
    {HK_KP_1, MK_K66},        {HK_KP_3, MK_K84},    {HK_KP_5, MK_K87},    {HK_KP_7, MK_K82},
    {HK_KP_9, MK_K83},        {HK_KP_0, MK_K86},    {HK_KP_PERIOD, MK_K85}, {HK_LCTRL, MK_CTRL},
    {HK_RCTRL, MK_CTRL},      {HK_MENU, MK_K77},
};

// Holds as long as MK_0 to MK_9 stay consecutive in the MachineKey enumeration.
bool isDigitKey(MachineKey key)
{
    return key >= MK_0 && key <= MK_9;
}

} // namespace

bool Pk8000KbdLayout::setProperty(const std::string& propertyName, const PropertyValueList& values)
{
    if (KbdLayout::setProperty(propertyName, values))
        return true;
    if (propertyName == "numpadJoystick")
        return parseYesNo(values[0], numpadJoystick);
    return false;
}

std::string Pk8000KbdLayout::getPropertyValue(const std::string& propertyName)
{
    if (propertyName == "numpadJoystick")
        return yesNo(numpadJoystick);
    return KbdLayout::getPropertyValue(propertyName);
}

MachineKey Pk8000KbdLayout::translateKey(HostKey key)
{
    return translateAround(firstKeys, key, extraKeys);
}

MachineKey Pk8000KbdLayout::translateChar(unsigned ch, HostKey key, bool& shift, bool& lang)
{
    // The keypad's / * - are keys of their own, whatever they type.
    if (key == HK_KP_DIVIDE || key == HK_KP_MULTIPLY || key == HK_KP_MINUS)
        return MK_NONE;
    if (ch == '_') {
        shift = true;
        lang = false;
        return MK_K75;
    }
    MachineKey m = translateCommonChar(ch, shift, lang);
    // The test is on the key, not the character: a symbol the shared table puts on a digit key
    // with Shift comes out unshifted, and a digit given without Shift comes out with it.
    if (isDigitKey(m))
        shift = !shift;
    return m;
}
