#pragma once
// A hook that makes the routine at its address return at once, at no clock
// cost, while it is enabled and the signature (if any) matches memory; with
// another ROM in place the routine runs as usual.
#include "cpu/CpuHook.h"

class Ret8080Hook : public CpuHook {
public:
    explicit Ret8080Hook(uint16_t addr) : CpuHook(addr) {}
    bool trigger() override;
};
