#include "devices/RkKbdLayout.h"

namespace {

// Keys beyond the shared tables. Index = HostKey - HK_F6 for F6 to F11.
constexpr MachineKey functionKeys[] = {
    MK_K68, MK_K69, MK_K70, MK_K71, MK_K72, MK_K73, // HK_F6 ... HK_F11
};

bool isLetterKey(MachineKey key)
{
    return key >= MK_A && key <= MK_Z;
}

// The keys that carry a Cyrillic letter on their shifted side.
bool isCyrillicSymbolKey(MachineKey key)
{
    return key == MK_LBRACKET || key == MK_RBRACKET || key == MK_BACKSLASH || key == MK_CARET || key == MK_AT;
}

} // namespace

MachineKey RkKbdLayout::translateKey(HostKey key)
{
    MachineKey common = translateCommonKey(key);
    if (common != MK_NONE)
        return common;
    if (key >= HK_F6 && key <= HK_F11)
        return functionKeys[key - HK_F6];
    switch (key) {
    case HK_HOME:
        return MK_K66;
    case HK_PAGEUP:
        return MK_K67;
    case HK_PAGEDOWN:
        return MK_K65;
    case HK_LCTRL:
        return MK_CTRL;
    default:
        return MK_NONE;
    }
}

MachineKey RkKbdLayout::translateChar(unsigned ch, HostKey key, bool& shift, bool& lang)
{
    (void)key;
    MachineKey m = translateCommonChar(ch, shift, lang);
    if (m == MK_NONE)
        return m;
    // An RK letter key types Latin unshifted and Cyrillic shifted, whatever the
    // case; the symbol keys carry their Cyrillic letter shifted as well.
    if (isLetterKey(m))
        shift = lang;
    if (lang && isCyrillicSymbolKey(m))
        shift = true;
    else if (!lang && m == MK_AT)
        shift = !shift;
    lang = false;
    return m;
}
