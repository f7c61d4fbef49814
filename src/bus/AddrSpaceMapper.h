#pragma once
// A set of pages, one device each, of which one serves every access at the
// address as given; page selectors choose it. An empty page reads 0xFF and
// drops writes. The selection survives everything but reset (page 0) and
// setCurPage. A processor reaches plain memory through the selected page
// without a call per byte; a change of page rebuilds what it holds.
//
// Property: "page" (index, device name).
#include <vector>

#include "core/AddressableDevice.h"

class AddrSpaceMapper : public AddressableDevice {
public:
    // Page selectors latch a byte.
    static constexpr int maxPageCount = 256;

    explicit AddrSpaceMapper(int pageCount);
    // A processor may hold what it reaches through this mapper directly.
    ~AddrSpaceMapper() override;

    uint8_t readByte(int addr) override;
    void writeByte(int addr, uint8_t value) override;
    bool setProperty(const std::string& propertyName, const PropertyValueList& values) override;
    void reset() override { setCurPage(0); }

    // Out-of-range pages leave the selection as it is.
    void setCurPage(int page);
    AddressableDevice* currentPageDevice() const { return pages.empty() ? nullptr : pages[curPage]; }
    // A processor's direct pages lead through this mapper: from now on a
    // change of page is a change of the bus layout.
    void markHeldDirectly() const { heldDirectly = true; }
    int getCurPage() const { return curPage; }
    int getPageCount() const { return static_cast<int>(pages.size()); }
    // A device that leads back to this mapper is not taken: false, as for
    // an index outside the pages.
    bool setPage(int index, AddressableDevice* device);
    void appendTargets(std::vector<const AddressableDevice*>& targets) const override;

protected:
    std::vector<AddressableDevice*> pages; // not owned; null: empty
    int curPage = 0;
    mutable bool heldDirectly = false;
};
