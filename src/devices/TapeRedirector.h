#pragma once
// The cassette recorder at the byte level. Tape hooks in a machine's ROM tape
// routines read and write whole bytes through it, and file loaders hand it the
// rest of a multi-block file. It opens a host file on demand, the one named by
// "fileName" or, with none, one the user picks in a file dialog, and closes it
// at the end of the data, after "timeout" milliseconds of emulated time
// without a read or write, on a machine reset or when a CloseFileHook fires.
//
// A ".wav" or ".csw" name is not read byte by byte: in mode "r" the
// emulation's tape player plays it, in mode "w" a recorder made here records
// the machine's tape output into it until the redirector is closed (reset,
// CloseFileHook, the machine closed, the program's end), which finishes the
// file.
//
// States:
//   closed     nothing open, not cancelled: the next byte access opens a file
//   open       a byte file is open
//   cancelled  the dialog was cancelled, the open failed, or a ".wav"/".csw"
//              name was handed to the tape player or a recorder: reads answer
//              0, writes are dropped, and the hooks let the ROM run on the
//              tape signal. Only closeFile leads back to closed.
//
// Lvov files are chained: at the end of game.lvt reading goes on with
// game.lv0, game.lv1 ... game.lv9, where the chain ends.
//
// A file opened for writing ("w") is created, or truncated, only when its
// first byte is written: opening and closing it without a write leaves an
// existing file as it was.
//
// Properties (offered to EmuObject first): "fileName" (made absolute against
// the program's directory), "mode" ("r", "w" or "rw"), "filter" (the first
// part of the dialog's filter), "timeout" (milliseconds, 0 = never). Read
// back: "currentFile" while a byte file is open.
#include <cstdint>
#include <memory>
#include <string>

#include "core/EmuObject.h"
#include "host/PalFile.h"

class CloseFileTimer;
class WavWriter;

class TapeRedirector : public EmuObject {
public:
    TapeRedirector();
    ~TapeRedirector() override;

    bool setProperty(const std::string& propertyName, const PropertyValueList& values) override;
    std::string getPropertyValue(const std::string& propertyName) override;
    // A machine reset closes tape files and finishes a recording.
    void reset() override;

    // Sets the fixed name (empty: ask) and the mode for the next openFile.
    void assignFile(const std::string& name, const std::string& newMode);
    void openFile();
    void closeFile();
    // Closes the file and goes on with the next one of a Lvov chain.
    void openNextFile();

    bool isOpen() const { return fileOpen; }
    bool isCancelled() const { return cancelled; }
    bool isLvov() const { return lvovNaming; }
    int getPos();
    void seek(int pos);
    bool isEof();

    // The byte accesses open a file on demand unless cancelled.
    uint8_t peekByte();
    uint8_t readByte();
    void writeByte(uint8_t value);
    // The next byte, stepping over one occurrence of the pattern met there.
    uint8_t readByteSkipPattern(const uint8_t* pattern, int len);
    // Reads len bytes; the first that differs from the pattern closes the file.
    void checkPattern(const uint8_t* pattern, int len);
    // Reads up to and including the pattern. True when the data ran out
    // (the file is closed or at its end), false when data follows the pattern.
    bool findPattern(const uint8_t* pattern, int len);

    // A Lvov file name: its last four characters begin with ".lv" or ".LV".
    static bool isLvovName(const std::string& name);
    // The next name of a Lvov chain (game.lvt, game.lv0 ... game.lv9) in
    // place; false, name unchanged, when it is no Lvov name or ends the chain.
    static bool nextLvovName(std::string& name);

    const std::string& getCurrentFile() const { return currentFile; }
    const std::string& getFileName() const { return fileName; }
    const std::string& getMode() const { return mode; }
    int getTimeout() const { return timeout; }

    static constexpr const char* defaultFilter = "All Files (*.*)|*";

private:
    // A sound file name: played in mode "r", recorded in mode "w".
    void handOverSoundFile(bool csw);
    // Opens the byte file at currentFile in mode; false when that fails.
    bool openByteFile();
    // Opens a file when none is open and nothing was cancelled; answers
    // whether one is open now.
    bool openOnDemand();
    // A write file is created at its first byte; false when it cannot be.
    bool createPendingFile();
    void updateTimer();

    std::string currentFile; // the name last chosen or opened
    std::string fileName;    // the fixed name; empty: the dialog asks
    std::string filter = defaultFilter;
    std::string mode;        // "r", "w" or "rw"; empty opens nothing
    PalFile file;
    bool fileOpen = false;
    bool createPending = false; // open for writing, not created yet
    bool cancelled = false;
    bool lvovNaming = false;    // the last byte file opened is a Lvov file
    int timeout = 0;            // ms of emulated time without access; 0 never
    std::unique_ptr<WavWriter> wavWriter;       // the recording of a sound file name
    std::unique_ptr<CloseFileTimer> closeTimer; // made on first need
};
