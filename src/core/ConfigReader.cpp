#include "core/ConfigReader.h"

#include "core/ObjectFactory.h"

// The reading itself comes with the configuration language; until then a file reads as empty.
ConfigReader::ConfigReader(const std::string& fileName, const std::string& platformName) {}
ConfigReader::~ConfigReader() = default;

bool ConfigReader::getNextStatement(std::string&, std::string&, std::string&, PropertyValueList&)
{
    return false;
}

void ConfigReader::processConfigFile(ParentObject*) {}

EmuObject* createObject(const std::string& className, const std::string& objectName, const PropertyValueList& params)
{
    EmuObject* object = ObjectFactory::instance().create(className, params);
    if (object)
        object->setName(objectName);
    return object;
}
