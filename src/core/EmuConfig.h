#pragma once
// The settings model's top object "config": the declared machines, the map
// from file extensions to machines that the command line uses, and the run
// file the chooser stores the default machine in. What is to be shown goes to
// the front end through the pal settings calls; the lite program ignores them.
#include <map>
#include <string>
#include <vector>

#include "core/EmuObject.h"
#include "core/PlatformEntry.h"

class EmuConfig : public EmuObject {
public:
    bool setProperty(const std::string& propertyName, const PropertyValueList& values) override;

    void addPlatform(const std::string& caption, const std::string& configFile, const std::string& objName,
                     const std::string& cmdLineOption);
    void addExtension(const std::string& extension, const std::string& objName);

    // Offers the machine list to the user, preselecting curObjName (the first
    // entry when none matches). True with chosen filled when the user chose.
    bool choosePlatform(PlatformEntry& chosen, const std::string& curObjName, bool& newWindow, bool setDefault);
    void showConfigWindow(int tabId);
    void refreshConfigWindow();

    const std::vector<PlatformEntry>& getPlatforms() const { return platforms; }
    const std::map<std::string, std::string>& getExtensions() const { return extensions; }
    // The first entry with exactly this object name, or null.
    const PlatformEntry* findPlatform(const std::string& objName) const;

    static constexpr int noTabId = 0;    // a machine without a settings page
    static constexpr int helpTabId = -2; // the settings window's Help page

private:
    std::vector<PlatformEntry> platforms;          // in declaration order, duplicates kept
    std::map<std::string, std::string> extensions; // keys exactly as written
};
