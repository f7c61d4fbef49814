#pragma once
// The sound of an 8253 whose three outputs are mixed into the speaker: each
// counter adds the share of the sample interval its output was low, 0 to 4096,
// so the source spans 0 to 12288. Setting the timer marks its counter 2 as
// externally clocked (reads of it then show the count of the last sample).
//
// Property: "pit" = Pit8253 object name. There is no "muted" property.
#include "host/SoundSource.h"

class Pit8253;
class Pit8253Counter;

class Pit8253SoundSource : public SoundSource {
public:
    ~Pit8253SoundSource() override;

    bool setProperty(const std::string& propertyName, const PropertyValueList& values) override;
    std::string getPropertyValue(const std::string& propertyName) override;

    int sampleValue() override;
    bool bringsMixerUpToDate() const override { return true; }

    void setPit(Pit8253* timer);

protected:
    // 4096 less the counter's high share; nothing over an empty interval,
    // which has no level to report.
    static int lowShare(Pit8253Counter& counter);

    Pit8253* pit = nullptr;
};
