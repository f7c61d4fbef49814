/*
 * Turns F11 and F12 into machine restarts and reports other keys as not handled.
 */
#include "machines/vector/VectorKbdLayout.h"

#include "core/LogStream.h"
#include "core/Platform.h"
#include "cpu/Cpu.h"
#include "devices/Keyboard.h"
#include "machines/vector/VectorAddrSpace.h"

bool VectorKbdLayout::handleSpecialKey(HostKey key)
{
    if (key == HK_F11) {
        restart(false);
        return true;
    }
    if (key == HK_F12) {
        restart(true);
        return true;
    }
    return false;
}

void VectorKbdLayout::restart(bool fromRam)
{
    if (!platform)
        return;
    VectorAddrSpace* space = nullptr;
    if (fromRam) {
        Cpu* cpu = platform->getCpu();
        // Looked up before the reset, so that an F12 which can't switch the ROM off leaves the
        // machine untouched.
        space = cpu ? dynamic_cast<VectorAddrSpace*>(cpu->getAddrSpace()) : nullptr;
        if (!space) {
            logStream << "VectorKbdLayout: no restart from RAM, the processor's bus is not a VectorAddrSpace\n";
            return;
        }
    }
    Keyboard* keyboard = platform->getKeyboard();
    // Lowered only for the length of the reset, so that later resets release the keys again.
    if (keyboard)
        keyboard->setReleaseKeysOnReset(false);
    platform->reset();
    if (keyboard)
        keyboard->setReleaseKeysOnReset(true);
    // This has to follow the reset, which enables the ROM again.
    if (space)
        space->setRomEnabled(false);
}
