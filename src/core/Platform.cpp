/*
 * Builds one machine from its configuration file, then routes drawing, keys, files and commands to
 * the children that handle them. The constructor sets the order: read the file, pick out the
 * special children, initialise, show the window, reset. A special child that was not found stays
 * null, and the handlers test for that, so a machine without a disk or a renderer ignores the
 * commands meant for it.
 */
#include "core/Platform.h"

#include "core/ConfigReader.h"
#include "core/EmuConfig.h"
#include "core/EmuConfigTab.h"
#include "core/Emulation.h"
#include "core/LogStream.h"
#include "core/PlatformCore.h"
#include "core/PropertyParsers.h"
#include "cpu/Cpu.h"
#include "debugger/DebugWindow.h"
#include "devices/CrtRenderer.h"
#include "devices/FdImage.h"
#include "devices/FileLoader.h"
#include "devices/KbdLayout.h"
#include "devices/Keyboard.h"
#include "devices/RamDisk.h"
#include "host/EmuWindow.h"

namespace {
// The position of a word is the stored code page, so the order must match codePageRk (0) and
// codePageKoi8 (1).
const char* const codePageWords[] = {"rk", "koi8"};

std::string directoryOf(const std::string& fileName)
{
    // Either kind of slash ends the directory, and the result ends in "/": "conf/a.txt" gives
    // "conf/". A bare file name gives empty text.
    size_t slash = fileName.find_last_of("/\\");
    return slash == std::string::npos ? std::string() : fileName.substr(0, slash) + "/";
}

// A second machine started from the same entry must not shadow the first in
// the object list: it becomes name$1, the next name$2 and so on.
std::string uniqueName(const std::string& name)
{
    if (!findEmuObject(name))
        return name;
    // With name and name$1 both taken, n = 1 fails and n = 2 answers name$2.
    for (int n = 1;; ++n) {
        std::string candidate = name + "$" + std::to_string(n);
        if (!findEmuObject(candidate))
            return candidate;
    }
}
} // namespace

Platform::Platform(const std::string& configFileName, const std::string& name)
    : baseDir(directoryOf(configFileName)), requestedName(name)
{
    // The name is made unique before the reader receives it through nameRef.
    setName(uniqueName(name));
    {
        // The inner block destroys the reader before the children are initialised.
        ConfigReader reader(configFileName, nameRef());
        reader.processConfigFile(this);
    }
    // This waits for the whole file, because addChild only collects the children and sorts out
    // none of them.
    findSpecialChildren();
    // Inside a constructor a virtual call stops at Platform's own version, so an init or reset
    // overridden in a derived class would not run from here.
    init();
    if (window)
        window->show();
    // By the first reset the init of each child has returned, so a child's reset may rely on what
    // the others set up in init.
    reset();
}

Platform::~Platform()
{
    // Creation order; a child's destructor only releases what it owns.
    std::vector<EmuObject*> owned;
    // Emptying the member first means that code reached from a child's destructor finds no deleted
    // objects in children.
    owned.swap(children);
    for (EmuObject* child : owned)
        delete child;
    delete debugger;
}

void Platform::addChild(EmuObject* child)
{
    // From here the platform owns the child and deletes it in its destructor, so the child must
    // come from new and have no other owner.
    child->setPlatform(this);
    children.push_back(child);
}

void Platform::findSpecialChildren()
{
    // The first child of each class wins, except for the disks. The tests are independent, so one
    // object can fill several roles.
    for (EmuObject* child : children) {
        if (!window)
            window = dynamic_cast<EmuWindow*>(child);
        if (!core)
            core = dynamic_cast<PlatformCore*>(child);
        if (!cpu)
            cpu = dynamic_cast<Cpu*>(child);
        if (!renderer)
            renderer = dynamic_cast<CrtRenderer*>(child);
        if (!keyboard)
            keyboard = dynamic_cast<Keyboard*>(child);
        if (!loader)
            loader = dynamic_cast<FileLoader*>(child);
        if (!kbdLayout)
            kbdLayout = dynamic_cast<KbdLayout*>(child);
        if (!ramDisk)
            ramDisk = dynamic_cast<RamDisk*>(child);
        // 0 stands for no tab found yet, so the search goes on until a tab gives another id.
        if (!configTabId)
            if (auto* tab = dynamic_cast<EmuConfigTab*>(child))
                configTabId = tab->getTabId();
        // Of several images with one label, the last is the disk.
        if (auto* image = dynamic_cast<FdImage*>(child)) {
            if (image->getLabel() == "A")
                diskA = image;
            else if (image->getLabel() == "B")
                diskB = image;
        }
    }
}

void Platform::init()
{
    for (EmuObject* child : children)
        child->init();
}

void Platform::reset()
{
    for (EmuObject* child : children)
        child->reset();
}

bool Platform::setProperty(const std::string& propertyName, const PropertyValueList& values)
{
    if (EmuObject::setProperty(propertyName, values))
        return true;
    if (propertyName == "helpFile") {
        helpFile = values[0].asString();
        return true;
    }
    if (propertyName == "codePage") {
        // Any other word gives -1 and is refused before codePage changes, which keeps it a valid
        // index for getPropertyValue.
        int page = parseEnum(values[0], codePageWords);
        if (page < 0)
            return false;
        codePage = page;
        return true;
    }
    if (propertyName == "muteTape")
        return parseYesNo(values[0], muteTape);
    return false;
}

std::string Platform::getPropertyValue(const std::string& propertyName)
{
    if (propertyName == "helpFile")
        return helpFile;
    if (propertyName == "codePage")
        return codePageWords[codePage];
    if (propertyName == "muteTape")
        return yesNo(muteTape);
    return EmuObject::getPropertyValue(propertyName);
}

void Platform::draw()
{
    if (core)
        core->draw();
    if (debugger)
        debugger->redraw();
}

void Platform::processKey(HostKey key, bool pressed, unsigned unicodeChar)
{
    if (kbdLayout)
        kbdLayout->processKey(key, pressed, unicodeChar);
}

void Platform::resetKeys()
{
    if (kbdLayout)
        kbdLayout->resetKeys();
}

void Platform::loadFile(const std::string& fileName, bool run)
{
    // A dropped file or one named on the command line that the loader
    // refuses is reported as the load commands report it.
    if (loader && !loader->loadFile(fileName, run))
        logStream << "Error loading file: " + fileName + "\n";
}

std::string Platform::getAllDebugInfo()
{
    // Blank lines go only between texts that are not empty: "a", "" and "b" give "a", one blank
    // line, "b".
    std::string text;
    for (EmuObject* child : children) {
        std::string info = child->getDebugInfo();
        if (info.empty())
            continue;
        if (!text.empty())
            text += "\n\n";
        text += info;
    }
    return text;
}

void Platform::showDebugger()
{
    // Only the 8080 and the Z80 have a debugger.
    if (!cpu || (cpu->getType() != Cpu::type8080 && cpu->getType() != Cpu::typeZ80))
        return;
    // The window is built once and kept, so later calls only start debugging again.
    if (!debugger) {
        debugger = new DebugWindow(this);
        // The constructor's init pass ran before this window existed, so it gets its init here.
        debugger->init();
        debugger->setCaption("Debug: " + (window ? window->getCaption() : std::string()));
    }
    debugger->startDebugging();
}

void Platform::handleCommand(EmuCommand cmd)
{
    switch (cmd) {
    case CMD_RESET:
        reset();
        break;
    case CMD_DEBUG:
        // This only files a request with the emulation; the debugger window is not opened here.
        if (cpu)
            theEmulation->setDebugRequest(cpu);
        break;
    case CMD_LAYOUT_QWERTY:
    case CMD_LAYOUT_JCUKEN:
    case CMD_LAYOUT_SMART:
        if (!kbdLayout)
            break;
        // The difference is the layout number, 0 for QWERTY, so the order of these commands has to
        // match the numbering setLayout uses.
        kbdLayout->setLayout(cmd - CMD_LAYOUT_QWERTY);
        // The settings window shows the layout as a property.
        theEmulation->getConfig()->refreshConfigWindow();
        break;
    case CMD_LOAD_FILE:
    case CMD_LOAD_AND_RUN:
        if (loader)
            loader->chooseAndLoad(cmd == CMD_LOAD_AND_RUN);
        break;
    case CMD_TOGGLE_ALT_RENDERER:
    case CMD_TOGGLE_COLOR_MODE:
    case CMD_TOGGLE_VISIBLE_AREA:
        if (!renderer)
            break;
        if (cmd == CMD_TOGGLE_ALT_RENDERER)
            renderer->toggleAltRenderer();
        else if (cmd == CMD_TOGGLE_COLOR_MODE)
            renderer->toggleColorMode();
        else
            renderer->toggleVisibleArea();
        // The settings window shows these as properties.
        theEmulation->getConfig()->refreshConfigWindow();
        break;
    case CMD_DISK_A:
        if (diskA)
            diskA->chooseFile();
        break;
    case CMD_DISK_B:
        if (diskB)
            diskB->chooseFile();
        break;
    case CMD_LOAD_RAM_DISK:
        if (ramDisk)
            ramDisk->loadFromFile();
        break;
    case CMD_SAVE_RAM_DISK:
        if (ramDisk)
            ramDisk->saveToFile();
        break;
    // Commands without a case here are ignored.
    default:
        break;
    }
}
