#pragma once
// Reads one configuration file with its includes and executes its statements:
// creation statements build objects through the object factory, property
// statements set properties by object and property name.
#include <string>

#include "core/EmuObject.h"
#include "core/PropertyValueList.h"

class ParentObject;

class ConfigReader : public EmuObject {
public:
    ConfigReader(const std::string& fileName, const std::string& platformName);
    ~ConfigReader() override;

    bool getNextStatement(std::string& className, std::string& objectName, std::string& propertyName,
                          PropertyValueList& values);
    void processConfigFile(ParentObject* owner);
};

EmuObject* createObject(const std::string& className, const std::string& objectName,
                        const PropertyValueList& params);
