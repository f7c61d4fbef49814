#pragma once
// A host file handle through which tape, WAV and CSW files and the disk, RAM
// disk and card images are read and written byte by byte and word by word.
// Words are little-endian, as on the emulated machines' media; reading past
// the end gives zero bytes rather than an error. One file at a time: opening
// another closes the first, and the destructor closes whatever is open.
#include <cstdint>
#include <string>

struct SDL_RWops;

class PalFile {
public:
    PalFile() = default;
    ~PalFile();
    PalFile(const PalFile&) = delete;
    PalFile& operator=(const PalFile&) = delete;
    PalFile(PalFile&& other) noexcept;
    PalFile& operator=(PalFile&& other) noexcept;

    // mode: "r" read, "w" create or truncate, "r+" or "rw" read and write an
    // existing file without truncating it. The name is used as given.
    bool open(const std::string& name, const std::string& mode);
    void close();
    bool isOpen() const { return stream != nullptr; }

    uint8_t read8();
    uint16_t read16();
    uint32_t read32();
    void write8(uint8_t value);
    void write16(uint16_t value);
    void write32(uint32_t value);

    // Makes what was written reach the file now rather than when the buffer
    // fills or the file closes.
    void flush();

    int64_t getSize();
    void seek(int64_t pos);
    void skip(int64_t delta);
    int64_t getPos();
    bool isEof();

private:
    SDL_RWops* stream = nullptr;
};

// True for an existing directory.
bool palIsDirectory(const std::string& name);
// True for a name that exists and is no regular file: a directory, a FIFO, a
// device or a socket. No file function opens one: open() of a FIFO waits for
// a writer for ever, a device may never end, and the C library reads a
// directory as an endless file.
bool palIsSpecialFile(const std::string& name);
// True when something exists under the name (a file one may still not be
// allowed to open).
bool palFileExists(const std::string& name);
