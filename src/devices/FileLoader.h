#pragma once
// The base of every program-file loader: puts a file straight into the
// machine's memory and can start it, bypassing the machine's tape routines.
//
// Properties (offered to EmuObject first):
//   "addrSpace"       the bus program bytes are written to, one writeByte each
//   "tapeRedirector"  receives the rest of a multi-block file once started
//   "filter"          the file dialog's "description|pattern|..." filter
//   "skipTicks"       processor clocks run after the reset before the start
//   "allowMultiblock" "yes"/"no"; read back only by loaders that support it
//
// The warm-up run is shared by all loaders: the machine is reset and run for
// skipTicks processor clocks with the processor's hooks disabled, so that the
// monitor has initialised the hardware before the program starts and no tape
// hook fires meanwhile.
#include <cstdint>
#include <memory>
#include <string>

#include "core/EmuObject.h"

class AddressableDevice;
class Cpu8080Compatible;
class TapeRedirector;

class FileLoader : public EmuObject {
public:
    static constexpr int defaultSkipTicks = 2000000;

    bool setProperty(const std::string& propertyName, const PropertyValueList& values) override;
    std::string getPropertyValue(const std::string& propertyName) override;

    virtual bool loadFile(const std::string& fileName, bool run) = 0;

    // The load commands: asks for a file, then loads it (and starts it with
    // run). A cancelled dialog is not a failure.
    bool chooseAndLoad(bool run);

    AddressableDevice* getAddrSpace() const { return addrSpace; }
    TapeRedirector* getTapeRedirector() const { return tapeRedirector; }
    const std::string& getFilter() const { return filter; }
    int64_t getSkipTicks() const { return skipTicks; }
    bool getAllowMultiblock() const { return allowMultiblock; }

protected:
    // The whole file, named as the user gave it (dropped and command-line
    // files are used unchanged); null when there is no bus to load it into
    // or the file cannot be read.
    std::unique_ptr<uint8_t[]> readProgramFile(const std::string& fileName, int& size) const;
    // Resets the machine and runs it skipTicks processor clocks with hooks
    // disabled. Answers the processor when it is an 8080 or a Z80, so that the
    // loader can set its registers; null otherwise (nothing was run).
    Cpu8080Compatible* warmUp();
    // Gives the tape redirector the same file, positioned at the next block:
    // remaining bytes before the end of a file of fileSize bytes.
    void handOverToTape(const std::string& fileName, int fileSize, int remaining);

    AddressableDevice* addrSpace = nullptr; // not owned
    TapeRedirector* tapeRedirector = nullptr; // not owned
    std::string filter;
    int64_t skipTicks = defaultSkipTicks;
    bool multiblockAvailable = false; // set by loaders that read multi-block files
    bool allowMultiblock = false;
};
