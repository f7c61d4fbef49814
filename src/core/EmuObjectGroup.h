#pragma once
// A group forwards every property assignment except "name", "frequency" and
// "addItem" to its members in order, stopping at the first member that
// refuses it. The members belong to their machine; the group only lists them.
#include <vector>

#include "core/EmuObject.h"

class EmuObjectGroup : public EmuObject {
public:
    void addItem(EmuObject* item) { items.push_back(item); }
    bool setProperty(const std::string& propertyName, const PropertyValueList& values) override;
    std::string getPropertyValue(const std::string& propertyName) override;

private:
    std::vector<EmuObject*> items;
};
