#include "core/EmuConfigTab.h"

#include "core/EmuConfigControl.h"
#include "core/EmuConfigRadioSelector.h"
#include "core/PropertyParsers.h"
#include "host/Pal.h"

namespace {
int nextConfigTabId = 1;
}

EmuConfigTab::EmuConfigTab(const std::string& caption) : tabId(nextConfigTabId++)
{
    palAddConfigTab(tabId, caption);
}

EmuConfigTab::~EmuConfigTab()
{
    palRemoveConfigTab(tabId);
}

bool EmuConfigTab::setProperty(const std::string& propertyName, const PropertyValueList& values)
{
    if (EmuObject::setProperty(propertyName, values))
        return true;
    if (propertyName == "optFileName") {
        palSetConfigTabOptFileName(tabId, palMakeFullPath(values[0].asString()));
        return true;
    }
    if (propertyName == "addControl") {
        if (!values[0].isInt() || values[0].asInt() < firstColumn || values[0].asInt() > lastColumn)
            return false;
        EmuConfigControl* control = nullptr;
        if (!borrowObject(values[1], control))
            return false;
        addControl(static_cast<int>(values[0].asInt()), control);
        return true;
    }
    return false;
}

void EmuConfigTab::addControl(int column, EmuConfigControl* control)
{
    controls.emplace_back(column, control);
    // The front end gets the selector's items as they are now; later items
    // never reach it, so a file adds the items before adding the selector.
    if (auto* selector = dynamic_cast<EmuConfigRadioSelector*>(control)) {
        const std::vector<RadioSelectorItem>& items = selector->getItems();
        palAddConfigRadioSelector(tabId, column, selector->getCaption(), selector->getObjName(),
                                  selector->getPropName(), items.data(), static_cast<int>(items.size()));
    }
}
