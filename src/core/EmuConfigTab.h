#pragma once
// One page of the settings window ("ConfigTab"). Pages are numbered from 1 for
// the whole run and a number is never reused, so a machine closed and started
// again gets a new page; 0 means no page and -2 the window's Help page.
// The page lists its controls but does not own them.
#include <string>
#include <utility>
#include <vector>

#include "core/EmuObject.h"

class EmuConfigControl;

class EmuConfigTab : public EmuObject {
public:
    explicit EmuConfigTab(const std::string& caption);
    ~EmuConfigTab() override;

    bool setProperty(const std::string& propertyName, const PropertyValueList& values) override;

    void addControl(int column, EmuConfigControl* control);
    int getTabId() const { return tabId; }
    const std::vector<std::pair<int, EmuConfigControl*>>& getControls() const { return controls; }

    static constexpr int firstColumn = 1;
    static constexpr int lastColumn = 3;

private:
    int tabId;
    std::vector<std::pair<int, EmuConfigControl*>> controls; // column, control; in the order added
};
