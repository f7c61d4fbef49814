#pragma once
// Something that makes sound: asked once per output sample, it reports its
// level averaged since it was last asked. A one-bit source spans 0 to 4095;
// sources that can go negative or higher say so in their own class. Sources
// join the emulation's sound mixer when built and leave it when destroyed.
#include "core/EmuObject.h"

class SoundSource : public EmuObject {
public:
    SoundSource();
    ~SoundSource() override;

    virtual int sampleValue() = 0;

    bool setProperty(const std::string& propertyName, const PropertyValueList& values) override;
    std::string getPropertyValue(const std::string& propertyName) override;

    bool isMuted() const { return muted; }

protected:
    bool muted = false;
};
