#pragma once
// A group of radio buttons ("ConfigRadioSelector") bound to one property of
// one object, named in full (a machine's file writes "&name", which the reader
// prefixes with the machine's name). Each item remembers whether the property
// had its value when the item was added; the settings window keeps itself in
// step afterwards by re-reading the property.
#include <string>
#include <vector>

#include "core/EmuConfigControl.h"
#include "core/RadioSelectorItem.h"

class EmuConfigRadioSelector : public EmuConfigControl {
public:
    EmuConfigRadioSelector(const std::string& objName, const std::string& propName, const std::string& caption);

    bool setProperty(const std::string& propertyName, const PropertyValueList& values) override;

    void addItem(const std::string& value, const std::string& caption);

    const std::string& getObjName() const { return objName; }
    const std::string& getPropName() const { return propName; }
    const std::string& getCaption() const { return caption; }
    int getItemCount() const { return static_cast<int>(items.size()); }
    const std::vector<RadioSelectorItem>& getItems() const { return items; }

private:
    std::string objName;
    std::string propName;
    std::string caption;
    std::vector<RadioSelectorItem> items;
};
