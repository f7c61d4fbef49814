#pragma once
// A fresh emulation for one test, with the recording host cleared and a master
// frequency set, deleted at the end of the test.
#include <cstdint>
#include <memory>

#include "core/Emulation.h"
#include "RecordingHost.h"

class TestEmulation {
public:
    explicit TestEmulation(int64_t frequency = 16000000)
    {
        recordingHost().clear();
        emulation = std::make_unique<Emulation>(0, nullptr);
        emulation->setFrequency(frequency);
    }
    Emulation* operator->() const { return emulation.get(); }
    Emulation& operator*() const { return *emulation; }

private:
    std::unique_ptr<Emulation> emulation;
};
