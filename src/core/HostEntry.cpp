/*
 * Forwards the host's window events, frame ticks and property requests to the one global
 * emulation. Events that carry a PalWindow have it converted to an EmuWindow first, while
 * properties are reached by object name through findObject. theEmulation is used without a null
 * check, so it must exist before the first of these calls.
 */
#include "core/HostEntry.h"

#include "core/Emulation.h"
#include "core/PropertyValueList.h"
#include "host/EmuWindow.h"

namespace {
// Every host window the host layer reports is the second base of an EmuWindow.
EmuWindow* emuWindowOf(PalWindow* window)
{
    // A cross-cast between two bases of one object, which needs the runtime check. A null window,
    // or one that is no EmuWindow, comes out null and is passed on as null.
    return dynamic_cast<EmuWindow*>(window);
}
} // namespace

extern "C" {

void sendKeyEvent(PalWindow* window, HostKey key, bool pressed, unsigned unicodeChar)
{
    theEmulation->processKey(emuWindowOf(window), key, pressed, unicodeChar);
}

void sendCommand(PalWindow* window, EmuCommand command)
{
    theEmulation->handleCommand(emuWindowOf(window), command);
}

void notifyWindowActivated(PalWindow* window)
{
    theEmulation->activateWindow(emuWindowOf(window));
}

void sendDroppedFile(PalWindow* window, const char* fileName)
{
    // A null name goes on as empty text, because a std::string must not be built from a null
    // pointer.
    theEmulation->dropFile(emuWindowOf(window), fileName ? fileName : "");
}

void runEmulationFrame()
{
    theEmulation->runFrame();
}

void releaseAllKeys(PalWindow* window)
{
    theEmulation->releaseKeys(emuWindowOf(window));
}

int getSpeedFactor()
{
    // A paused emulation reports 0, whatever speed factor is set.
    return theEmulation->isPaused() ? 0 : theEmulation->getSpeedFactor();
}

} // extern "C"

bool setObjectProperty(const std::string& objName, const std::string& propName, const std::string& value)
{
    EmuObject* object = theEmulation->findObject(objName);
    if (!object)
        return false;
    PropertyValueList values(value);
    return object->setProperty(propName, values);
}

std::string getObjectProperty(const std::string& objName, const std::string& propName)
{
    EmuObject* object = theEmulation->findObject(objName);
    // An unknown object reads as empty text, just like a property whose value is empty.
    return object ? object->getPropertyValue(propName) : std::string();
}

void startPlatform(const std::string& objName)
{
    theEmulation->switchPlatform(objName);
}
