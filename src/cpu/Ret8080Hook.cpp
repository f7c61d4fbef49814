#include "cpu/Ret8080Hook.h"

#include "cpu/Cpu8080Compatible.h"

bool Ret8080Hook::trigger()
{
    if (!guardPasses())
        return false;
    // Only 8080-compatible processors hold hooks by address, so cpu is one.
    static_cast<Cpu8080Compatible*>(cpu)->ret();
    return true;
}
