/*
 * Collects the settings that configuration statements declare and passes display requests on to
 * the front end. setProperty fills the machine list and the extension map; findPlatform and
 * choosePlatform search the list, so its statements have to be executed before a machine can be
 * found or offered.
 */
#include "core/EmuConfig.h"

#include "core/RadioSelectorItem.h"
#include "host/Pal.h"

bool EmuConfig::setProperty(const std::string& propertyName, const PropertyValueList& values)
{
    if (EmuObject::setProperty(propertyName, values))
        return true;
    if (propertyName == "addPlatform") {
        addPlatform(values[0].asString(), values[1].asString(), values[2].asString(), values[3].asString());
        return true;
    }
    // Spelled so in every configuration file written so far.
    if (propertyName == "addExtention") {
        addExtension(values[0].asString(), values[1].asString());
        return true;
    }
    if (propertyName == "runFileName") {
        palSetRunFileName(palMakeFullPath(values[0].asString()));
        return true;
    }
    return false;
}

void EmuConfig::addPlatform(const std::string& caption, const std::string& configFile, const std::string& objName,
                            const std::string& cmdLineOption)
{
    platforms.push_back(PlatformEntry{caption, configFile, objName, cmdLineOption});
}

void EmuConfig::addExtension(const std::string& extension, const std::string& objName)
{
    // A later entry for the same extension replaces the earlier one.
    extensions[extension] = objName;
}

// The pointer refers into the platforms vector, so a later addPlatform may leave it dangling.
const PlatformEntry* EmuConfig::findPlatform(const std::string& objName) const
{
    for (const PlatformEntry& entry : platforms)
        if (entry.objName == objName)
            return &entry;
    return nullptr;
}

bool EmuConfig::choosePlatform(PlatformEntry& chosen, const std::string& curObjName, bool& newWindow, bool setDefault)
{
    // The front end is only ever offered a list it can choose from.
    if (platforms.empty())
        return false;
    int index = 0;
    for (size_t i = 0; i < platforms.size(); ++i) {
        if (platforms[i].objName == curObjName) {
            index = static_cast<int>(i);
            break;
        }
    }
    // index goes in as the preselected entry and comes back as the choice, so its range is checked
    // again before use. chosen is written only on success and is otherwise left as it was.
    if (!palChoosePlatform(platforms, index, newWindow, setDefault))
        return false;
    if (index < 0 || index >= static_cast<int>(platforms.size()))
        return false;
    chosen = platforms[index];
    return true;
}

void EmuConfig::showConfigWindow(int tabId)
{
    palShowConfigWindow(tabId);
}

void EmuConfig::refreshConfigWindow()
{
    palRefreshConfigWindow();
}
