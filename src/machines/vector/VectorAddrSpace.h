#pragma once
// The Vector's memory map:
//
//   0000-7FFF  reads: the boot ROM while it is enabled, else RAM; writes: RAM
//   8000-FFFF  RAM, the four video planes (a write first brings the raster
//              up to the moment)
//
// and the 256 KiB RAM disk, four 64 KiB pages, over it: each of the four
// 8 KiB windows of 8000-FFFF whose bit is set reads and writes the window's
// page instead, and in stack mode every stack access (PUSH, POP, CALL, RET,
// interrupts), wherever it points, goes to the stack page. Reset enables the
// ROM and closes the windows and the stack mode; F12 restarts with the ROM
// off.
//
// The processor reads and writes in place wherever the map lands on plain
// memory (its direct pages, rewritten in place at each change of the map);
// video writes come through here. In stack mode an 8080, which brings its
// stack accesses apart, keeps the pages of the rest of the map (the
// non-stack view) and only its stack accesses come here; a processor that
// does not has every access come here.
//
// Properties: "ram", "rom", "ramDisk" (bus devices; the RAM disk sees
// page * 0x10000 + address), "cpu" (the processor, asked whether an access
// is a stack access), "crtRenderer" (the VectorRenderer).
#include <cstdint>
#include <memory>

#include "bus/DirectPageBus.h"

class Cpu8080Compatible;
class VectorRenderer;

class VectorAddrSpace : public DirectPageBus {
public:
    static constexpr int windowCount = 4;
    static constexpr int windowBits = 13; // 8 KiB windows from 8000
    static constexpr int ramDiskPageSize = 0x10000;
    static constexpr int upperHalf = 0x8000;

    VectorAddrSpace();
    ~VectorAddrSpace() override;

    bool setProperty(const std::string& propertyName, const PropertyValueList& values) override;
    void reset() override;
    uint8_t readByte(int addr) override;
    void writeByte(int addr, uint8_t value) override;
    void appendTargets(std::vector<const AddressableDevice*>& targets) const override;
    bool hasDirectPages() const override;
    AddressableDevice* nonStackTarget(const int** stackSelection) const override;

    void setRomEnabled(bool on);
    bool isRomEnabled() const { return romEnabled; }
    // The RAM disk's register: windows (bit 0 = 8000-9FFF ... bit 3 =
    // E000-FFFF), stack mode and the two pages.
    void setRamDiskMode(int windows, bool stack, int windowPage, int stackPageNumber);
    int getWindowMask() const { return windowMask; }
    bool getStackMode() const { return stackMode; }
    int getRamDiskPage() const { return ramDiskPage; }
    int getStackPage() const { return stackPage; }
    AddressableDevice* getRom() const { return rom; }

private:
    // The map without the stack mode, for the accesses that are not the
    // stack's: its pages are the map's own outside the stack mode.
    class NonStackView : public DirectPageBus {
    public:
        explicit NonStackView(VectorAddrSpace& owner) : owner(owner) {}
        uint8_t readByte(int addr) override { return owner.readOutsideStack(addr); }
        void writeByte(int addr, uint8_t value) override { owner.writeOutsideStack(addr, value); }
        bool hasDirectPages() const override { return true; }
        void refresh() { buildDirectPages(); }

    private:
        void buildDirectPages() override { owner.fillPages(readPages, writePages, false); }
        VectorAddrSpace& owner;
    };

    uint8_t readOutsideStack(int addr);
    void writeOutsideStack(int addr, uint8_t value);
    void fillPages(uint8_t** read, uint8_t** write, bool stackApart) const;
    bool inWindow(int addr) const { return addr >= upperHalf && (windowMask >> ((addr & 0x6000) >> windowBits)) & 1; }
    bool stackAccess() const;
    void buildDirectPages() override;
    // Points count pages from first at the bytes of device from deviceAddr
    // on, or nulls them where the device is no contiguous plain memory.
    static void mapPages(uint8_t** pages, int first, int count, AddressableDevice* device, int deviceAddr,
                         bool forWrite);

    AddressableDevice* ram = nullptr;     // not owned
    AddressableDevice* rom = nullptr;     // not owned
    AddressableDevice* ramDisk = nullptr; // not owned
    Cpu8080Compatible* cpu = nullptr;     // not owned
    VectorRenderer* crtRenderer = nullptr; // not owned
    bool romEnabled = true;
    int windowMask = 0;
    bool stackMode = false;
    int stackModeSelected = 0; // stackMode for the processors that read it in place
    int ramDiskPage = 0;
    int stackPage = 0;
    std::unique_ptr<NonStackView> nonStackView;
};
