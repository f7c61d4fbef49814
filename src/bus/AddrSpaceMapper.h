#pragma once
// A set of pages, one device each, of which one serves every access at the
// address as given; page selectors choose it. An empty page reads 0xFF and
// drops writes. The selection survives everything but reset (page 0) and
// setCurPage.
//
// Processors reach the plain memory of the selected page through its direct
// pages: each page's are made on first need, and a switch of page puts that
// page's in their place.
//
// Property: "page" (index, device name).
#include <memory>
#include <vector>

#include "bus/DirectPageBus.h"

class AddrSpaceMapper : public DirectPageBus {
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
    // Exact mappers only: a derived one may serve accesses its own way.
    bool hasDirectPages() const override;
    bool hasPageTags() const override { return true; }

    // Out-of-range pages leave the selection as it is.
    void setCurPage(int page);
    int getCurPage() const { return curPage; }
    int getPageCount() const { return static_cast<int>(pages.size()); }
    // A device that leads back to this mapper is not taken: false, as for
    // an index outside the pages.
    bool setPage(int index, AddressableDevice* device);
    void appendTargets(std::vector<const AddressableDevice*>& targets) const override;
    // The device of the selected page; null when it is empty.
    AddressableDevice* currentPage() const { return pages.empty() ? nullptr : pages[curPage]; }

protected:
    std::vector<AddressableDevice*> pages; // not owned; null: empty
    int curPage = 0;

private:
    // One page's direct pages and the layout generation they were made at.
    struct PageTables {
        uint8_t* read[directPageCount] = {};
        uint8_t* write[directPageCount] = {};
        int readTags[directPageCount] = {};
        int writeTags[directPageCount] = {};
        uint64_t generation = 0;
    };

    void buildDirectPages() override;
    // The selected page's direct pages into readPages and writePages, made
    // first when the layout has changed since they were.
    void showPage();

    std::vector<std::unique_ptr<PageTables>> tables; // per page, made on first need
};
