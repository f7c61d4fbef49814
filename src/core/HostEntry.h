#pragma once
// The only ways the host layer calls into the emulation. Each turns the host
// window it is given into its EmuWindow before it calls theEmulation.
#include <string>

#include "core/EmuCommand.h"
#include "host/HostKey.h"

class PalWindow;

extern "C" {
void sendKeyEvent(PalWindow* window, HostKey key, bool pressed, unsigned unicodeChar);
void sendCommand(PalWindow* window, EmuCommand command);
void notifyWindowActivated(PalWindow* window);
void sendDroppedFile(PalWindow* window, const char* fileName);
void runEmulationFrame();
void releaseAllKeys(PalWindow* window);
int getSpeedFactor();
}

bool setObjectProperty(const std::string& objName, const std::string& propName, const std::string& value);
std::string getObjectProperty(const std::string& objName, const std::string& propName);
void startPlatform(const std::string& objName);
