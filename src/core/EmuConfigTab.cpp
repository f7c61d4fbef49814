/*
 * Keeps a settings page in step with the front end, which knows the page by its number.
 * Construction adds the page there and destruction removes it; in between, configuration
 * statements set its optFileName path or place existing controls in its columns.
 */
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
        int column = 0;
        EmuConfigControl* control = nullptr;
        // The column is parsed first and a failure skips the control lookup, so column 4 is
        // refused with nothing added to the page.
        if (!parseIntInRange(values[0], firstColumn, lastColumn, column) || !borrowObject(values[1], control))
            return false;
        addControl(column, control);
        return true;
    }
    return false;
}

void EmuConfigTab::addControl(int column, EmuConfigControl* control)
{
    // Every control is listed, repeats included, but only a radio selector is announced to the
    // front end from here.
    controls.emplace_back(column, control);
    // The front end gets the selector's items as they are now; later items
    // never reach it, so a file adds the items before adding the selector.
    if (auto* selector = dynamic_cast<EmuConfigRadioSelector*>(control)) {
        const std::vector<RadioSelectorItem>& items = selector->getItems();
        palAddConfigRadioSelector(tabId, column, selector->getCaption(), selector->getObjName(),
                                  selector->getPropName(), items.data(), static_cast<int>(items.size()));
    }
}
