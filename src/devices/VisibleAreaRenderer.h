#pragma once
// The base of a renderer that draws its picture either alone or inside the
// border a television shows around it: "visibleArea" ("yes"/"no") chooses,
// reads back, and the user's toggle flips it. Each renderer decides what the
// border holds and how large the frame then is.
#include "devices/CrtRenderer.h"

class VisibleAreaRenderer : public CrtRenderer {
public:
    bool setProperty(const std::string& propertyName, const PropertyValueList& values) override;
    std::string getPropertyValue(const std::string& propertyName) override;

    void toggleVisibleArea() override { visibleArea = !visibleArea; }

    bool getVisibleArea() const { return visibleArea; }

protected:
    bool visibleArea = false;
};
