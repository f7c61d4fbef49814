#pragma once
// One emulated machine: the owner of every object its configuration file
// creates, with the special children the rest of the system reaches directly.
// Children are deleted in creation order, then the debugger window.
#include <string>
#include <vector>

#include "core/EmuCommand.h"
#include "core/ParentObject.h"
#include "host/HostKey.h"

class Cpu;
class CrtRenderer;
class DebugWindow;
class EmuWindow;
class FdImage;
class FileLoader;
class KbdLayout;
class Keyboard;
class PlatformCore;
class RamDisk;

class Platform : public ParentObject {
public:
    Platform(const std::string& configFileName, const std::string& name);
    ~Platform() override;

    void addChild(EmuObject* child) override;
    void init() override;
    void reset() override;
    bool setProperty(const std::string& propertyName, const PropertyValueList& values) override;
    std::string getPropertyValue(const std::string& propertyName) override;
    virtual void draw();

    void processKey(HostKey key, bool pressed, unsigned unicodeChar);
    void resetKeys();
    void loadFile(const std::string& fileName, bool run = true);
    void handleCommand(EmuCommand cmd);
    void showDebugger();
    std::string getAllDebugInfo();

    const std::vector<EmuObject*>& getChildren() const { return children; }
    const std::string& getBaseDir() const { return baseDir; }
    const std::string& getRequestedName() const { return requestedName; }
    PlatformCore* getCore() const { return core; }
    Cpu* getCpu() const { return cpu; }
    EmuWindow* getWindow() const { return window; }
    KbdLayout* getKbdLayout() const { return kbdLayout; }
    CrtRenderer* getRenderer() const { return renderer; }
    FdImage* getDiskA() const { return diskA; }
    FdImage* getDiskB() const { return diskB; }
    FileLoader* getLoader() const { return loader; }
    Keyboard* getKeyboard() const { return keyboard; }
    RamDisk* getRamDisk() const { return ramDisk; }
    DebugWindow* getDebugger() const { return debugger; }
    int getConfigTabId() const { return configTabId; }
    const std::string& getHelpFile() const { return helpFile; }
    int getCodePage() const { return codePage; }
    bool getMuteTape() const { return muteTape; }

    static constexpr int codePageRk = 0;
    static constexpr int codePageKoi8 = 1;

private:
    void findSpecialChildren();

    std::vector<EmuObject*> children; // owned, in creation order
    std::string baseDir;
    std::string requestedName;
    // Special children: found once the file is read, owned as children.
    PlatformCore* core = nullptr;
    Cpu* cpu = nullptr;
    EmuWindow* window = nullptr;
    KbdLayout* kbdLayout = nullptr;
    CrtRenderer* renderer = nullptr;
    FdImage* diskA = nullptr;
    FdImage* diskB = nullptr;
    FileLoader* loader = nullptr;
    Keyboard* keyboard = nullptr;
    RamDisk* ramDisk = nullptr;
    int configTabId = 0;
    DebugWindow* debugger = nullptr; // owned, created at the first stop
    std::string helpFile;
    int codePage = codePageRk;
    bool muteTape = false;
};
