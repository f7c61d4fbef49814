#pragma once
// A group forwards every property assignment except "name", "frequency" and
// "addItem" to its members in order, stopping at the first member that
// refuses it. The members belong to their machine; the group only lists them.
// A group never reaches itself through its members: that would forward an
// assignment around the loop for ever, so such a member is refused.
#include <vector>

#include "core/EmuObject.h"

class EmuObjectGroup : public EmuObject {
public:
    // False, adding nothing, when item is this group or a group that reaches it.
    bool addItem(EmuObject* item);
    bool setProperty(const std::string& propertyName, const PropertyValueList& values) override;
    std::string getPropertyValue(const std::string& propertyName) override;

private:
    // True when from is target or a group whose members lead to it.
    static bool leadsTo(const EmuObject* from, const EmuObject* target);

    std::vector<EmuObject*> items;
};
