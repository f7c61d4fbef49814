#pragma once
// The host contract: everything the emulation needs from the operating system,
// SDL or wxWidgets goes through these functions. The SDL half (start-up, event
// loop, timing, files, sound, windows) is in src/host; the front-end half is in
// src/frontend-full (kadmi) or src/frontend-lite (kadmi-lite), and tests link a
// recording one of their own. Strings are UTF-8; only the main thread calls in.
#include <cstdint>
#include <list>
#include <map>
#include <string>
#include <vector>

#include "host/DirEntry.h"

class PalWindow;
struct PlatformEntry;
struct RadioSelectorItem;

// Start-up, event loop and shut-down.
bool palInit(int& argc, char** argv);            // front end
void palQuit();                                  // front end
void palProcessDialogEvents();                   // front end
bool palSdlInit();                               // SDL half
void palSdlQuit();                               // SDL half
void palStartAudio();                            // SDL half
void palRunEventLoop();                          // SDL half
void palPostQuit();                              // SDL half
std::string palDefaultPlatform();                // SDL half

// Timing (SDL half).
uint64_t palCounter();
uint64_t palCounterFrequency();
void palSleep(uint64_t counts);
bool palSetMaxFps(int fps);
bool palSetVsync(bool on);

// Sound output (SDL half).
bool palSetSampleRate(int rate);
void palQueueSample(int16_t sample);
void palQueueSamples(const int16_t* samples, int count); // under one lock
void palQueueRepeated(int16_t sample, uint64_t count);   // one sample so many times, under one lock
void palCloseAudio();                            // SDL shut-down closes the device here

// Files (SDL half): names that are not absolute are taken relative to the
// program's directory where the caller asks for it.
std::string palMakeFullPath(const std::string& name);
uint8_t* palReadFile(const std::string& name, int& size, bool useProgramDir = true);
int palReadFilePart(const std::string& name, int offset, int size, uint8_t* buffer, bool useProgramDir = true);
const std::string& palGetProgramDir();
void palSetProgramDir(const std::string& dir); // palSdlInit sets it; tests set their own

// Front-end services.
std::string palVersionText();                    // KADMI_VERSION, with "/lite" in kadmi-lite, for window titles
std::string palFileDialog(const std::string& title, const std::string& filter, bool save, PalWindow* window);
void palListDir(const std::string& dir, std::list<DirEntry*>& out);
void palWriteLog(const std::string& text);
void palShowError(const std::string& text);
bool palChoosePlatform(const std::vector<PlatformEntry>& list, int& index, bool& newWindow, bool setDefault);
bool palShouldReloadPlatform(const std::string& platformObjName, PalWindow* window);
void palGetConfigSymbols(std::list<std::string>& out);
void palGetPlatformVariables(const std::string& platformName, std::map<std::string, std::string>& vars);
void palSetRunFileName(const std::string& fullPath);
void palAddConfigTab(int tabId, const std::string& name);
void palRemoveConfigTab(int tabId);
void palSetConfigTabOptFileName(int tabId, const std::string& fullPath);
void palAddConfigRadioSelector(int tabId, int column, const std::string& caption, const std::string& objName,
                               const std::string& propName, const RadioSelectorItem* items, int count);
void palShowConfigWindow(int tabId);
void palRefreshConfigWindow();
