/*
 * Releases the held keys at reset if the flag says so.
 */
#include "devices/Keyboard.h"

void Keyboard::reset()
{
    if (releaseKeysOnReset)
        clearKeys();
}
