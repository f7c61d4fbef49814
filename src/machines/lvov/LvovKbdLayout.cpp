#include "machines/lvov/LvovKbdLayout.h"

namespace {

// Taken before the shared tables: these host keys mean something else here.
constexpr HostKeyPair ownKeys[] = {
    {HK_ESCAPE, MK_K67},   {HK_INSERT, MK_K96},      {HK_PAGEUP, MK_K99},  {HK_PAGEDOWN, MK_K98},
    {HK_KP_DIVIDE, MK_K97}, {HK_KP_MULTIPLY, MK_K95}, {HK_KP_MINUS, MK_K75}, {HK_KP_PLUS, MK_K65},
};

// Taken when the shared tables give nothing.
constexpr HostKeyPair extraKeys[] = {
    {HK_F6, MK_K88},  {HK_F7, MK_K89},  {HK_F8, MK_K90},  {HK_F9, MK_K91},
    {HK_F10, MK_K92}, {HK_F11, MK_K93}, {HK_F12, MK_K94},
    {HK_HOME, MK_K66}, {HK_DELETE, MK_BACKSPACE}, {HK_LCTRL, MK_CTRL},
};

bool isOwnKeypadKey(HostKey key)
{
    return key == HK_KP_DIVIDE || key == HK_KP_MULTIPLY || key == HK_KP_MINUS || key == HK_KP_PLUS;
}

} // namespace

LvovKbdLayout::LvovKbdLayout()
{
    langKeyIsToggle = true;
}

MachineKey LvovKbdLayout::translateKey(HostKey key)
{
    return translateAround(ownKeys, key, extraKeys);
}

MachineKey LvovKbdLayout::translateChar(unsigned ch, HostKey key, bool& shift, bool& lang)
{
    // The keypad signs are keys of their own, typed by position.
    if (isOwnKeypadKey(key))
        return MK_NONE;
    if (ch == '_')
        return MK_K75;
    return translateCommonChar(ch, shift, lang);
}
