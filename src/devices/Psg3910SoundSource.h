#pragma once
// The sound of a Psg3910: its output averaged over each sample, 4096 for one
// channel at full volume, up to 12288.
//
// Property: "psg" = Psg3910 object name. There is no "muted" property.
#include "host/SoundSource.h"

class Psg3910;

class Psg3910SoundSource : public SoundSource {
public:
    ~Psg3910SoundSource() override;

    bool setProperty(const std::string& propertyName, const PropertyValueList& values) override;
    std::string getPropertyValue(const std::string& propertyName) override;

    int sampleValue() override;
    bool bringsMixerUpToDate() const override { return true; }

private:
    Psg3910* psg = nullptr;
};
