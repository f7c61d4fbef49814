#pragma once
// The root of every object a configuration file can create: a name to be found
// by, a clock divider from the master clock, the machine it belongs to and a set
// of named properties set from configuration statements and read back as text.
// Every EmuObject joins the emulation's object list on construction and leaves
// it on destruction.
#include <cstdint>
#include <string>

#include "core/PropertyValueList.h"

class Platform;

class EmuObject {
public:
    EmuObject();
    virtual ~EmuObject();
    EmuObject(const EmuObject&) = delete;
    EmuObject& operator=(const EmuObject&) = delete;

    virtual void setFrequency(int64_t hz);
    virtual void init() {}
    virtual void reset() {}
    void setPlatform(Platform* owner) { platform = owner; }
    virtual bool setProperty(const std::string& propertyName, const PropertyValueList& values);
    virtual std::string getPropertyValue(const std::string& propertyName);
    virtual std::string getDebugInfo() { return std::string(); }

    void setName(const std::string& newName) { name = newName; }
    std::string getName() const { return name; }
    const std::string& nameRef() const { return name; }
    Platform* getPlatform() const { return platform; }
    int getClockDivider() const { return clockDivider; }

protected:
    int clockDivider = 1;
    Platform* platform = nullptr;
    std::string name;
};

// The emulation's findObject: the first object whose name is exactly this.
EmuObject* findEmuObject(const std::string& name);
