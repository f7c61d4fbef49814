#pragma once
// The two key tables of the event loop: SDL scan codes to host keys, and the
// hot keys pressed while Alt or a GUI (Super) key is held to host commands.
#include "core/EmuCommand.h"
#include "host/HostKey.h"

// The host key of an SDL scan code; HK_NONE outside 4 to 231 and for codes
// the table leaves empty.
HostKey hostKeyFromScanCode(int scanCode);

// The command a key event stands for, CMD_NONE when it is a plain key.
EmuCommand translateHotKey(HostKey key, bool pressed, bool altOrGui);
