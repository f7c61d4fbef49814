#pragma once
// A device on an address or I/O bus, read and written byte by byte. A device
// that reports an access tag (the RAM) sets supportsTags; wait-state models read
// the tag of the last access through the tagged helpers below.
#include <cstdint>
#include <vector>

#include "core/EmuObject.h"

class AddressableDevice : public EmuObject {
public:
    virtual void writeByte(int addr, uint8_t value) = 0;
    virtual uint8_t readByte(int addr) { return 0xFF; }

    bool setProperty(const std::string& propertyName, const PropertyValueList& values) override;

    // The devices that an access here may be passed on to. Every device that
    // forwards accesses (decoders, mappers, splitters) lists its targets, so
    // that leadsTo can keep a bus from ever being wired into a loop.
    virtual void appendTargets(std::vector<const AddressableDevice*>& targets) const {}

    // A decoder that sends every access except the processor's stack accesses
    // to one device (a RAM disk reached only through the stack) names that
    // device here, so that a processor may reach it without a call per byte
    // and bring only its stack accesses to the decoder, and only while the
    // cell *stackSelection points at is not 0 (while it is 0 the stack goes
    // to the same device). Null: every access must come here.
    virtual AddressableDevice* nonStackTarget(const int** stackSelection) const { return nullptr; }

    int getAddrMask() const { return addrMask; }
    int getTag() const { return tag; }

protected:
    int addrMask = 0;
    bool supportsTags = false;
    int tag = 0;
};

// True when an access to from can reach target, from itself included. A
// device that takes a new target refuses one that leads back to itself: an
// access would otherwise go round for ever.
bool leadsTo(const AddressableDevice* from, const AddressableDevice* target);

// The tag of the last access of a device that reports one.
extern int lastAccessTag;

uint8_t readByteTagged(AddressableDevice* device, int addr, int* tag);
void writeByteTagged(AddressableDevice* device, int addr, uint8_t value, int* tag);
