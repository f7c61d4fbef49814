#pragma once
// The UT-88's memory with its RAM disk: five pages, of which the selected one
// serves only the processor's stack accesses (PUSH, POP, CALL, RET, RST, XTHL,
// an interrupt's push); every other access goes to page 0, the ordinary
// memory, whatever page is selected. Programs move RAM-disk data with PUSH
// and POP while a page is selected. Page 3 is never selected
// (Ut88MemPageSelector answers 1, 2 and 4 for the three banks).
//
// The stack signal is the processor's own: "cpu" names it. Without it no
// access counts as a stack access. An empty page 0 reads 0xFF and drops
// writes.
//
// Properties: "cpu" (an 8080 or Z80), after those of AddrSpaceMapper ("page").
#include "bus/AddrSpaceMapper.h"

class Cpu8080Compatible;

class Ut88AddrSpaceMapper : public AddrSpaceMapper {
public:
    static constexpr int ut88PageCount = 5;

    Ut88AddrSpaceMapper() : AddrSpaceMapper(ut88PageCount) {}

    uint8_t readByte(int addr) override;
    void writeByte(int addr, uint8_t value) override;
    bool setProperty(const std::string& propertyName, const PropertyValueList& values) override;
    // Every access but the stack's goes to page 0, so a processor may reach
    // page 0 directly and bring only its stack accesses here, and only while
    // another page is selected.
    AddressableDevice* nonStackTarget(const int** stackSelection) const override
    {
        *stackSelection = &curPage;
        return pages[0];
    }

private:
    bool stackAccess() const;

    Cpu8080Compatible* cpu = nullptr; // not owned
};
