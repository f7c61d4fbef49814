#include "core/EmuConfigRadioSelector.h"

EmuConfigRadioSelector::EmuConfigRadioSelector(const std::string& objName, const std::string& propName,
                                               const std::string& caption)
    : objName(objName), propName(propName), caption(caption)
{
}

bool EmuConfigRadioSelector::setProperty(const std::string& propertyName, const PropertyValueList& values)
{
    if (EmuConfigControl::setProperty(propertyName, values))
        return true;
    if (propertyName == "addItem") {
        if (values[0].asString().empty() || values[1].asString().empty())
            return false;
        addItem(values[0].asString(), values[1].asString());
        return true;
    }
    return false;
}

void EmuConfigRadioSelector::addItem(const std::string& value, const std::string& itemCaption)
{
    // A bound object that does not exist reads as the empty text, which no
    // item value equals, so its items are all unselected.
    EmuObject* object = findEmuObject(objName);
    std::string current = object ? object->getPropertyValue(propName) : std::string();
    items.push_back(RadioSelectorItem{value, itemCaption, value == current});
}
