#pragma once
// Bus devices for the decoder tests: one that answers a value of its own
// and remembers the addresses it was asked for.
#include <cstdint>
#include <vector>

#include "core/AddressableDevice.h"
#include "core/PropertyValueList.h"
#include "support/PropertyValues.h"

namespace bustest {

class ProbeDevice : public AddressableDevice {
public:
    explicit ProbeDevice(uint8_t answer = 0x11) : answer(answer) {}
    uint8_t readByte(int addr) override
    {
        reads.push_back(addr);
        return answer;
    }
    void writeByte(int addr, uint8_t value) override { writes.push_back({addr, value}); }

    struct Write {
        int addr;
        int value;
        bool operator==(const Write&) const = default;
    };
    uint8_t answer;
    std::vector<int> reads;
    std::vector<Write> writes;
};

// A value list from texts, for setProperty and the factory.
inline PropertyValueList values(std::initializer_list<const char*> texts)
{
    return valueList(texts);
}

} // namespace bustest
