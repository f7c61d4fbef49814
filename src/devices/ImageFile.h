#pragma once
// The raw image file behind a hard disk or a memory card: the user's medium,
// read and written in blocks at 64-bit byte positions. The file's own length
// bounds the medium: a block that reaches past it reads zeros there, and only
// the part of a write that lies inside the file reaches it, so the image never
// grows. Every block written goes to the file at once.
//
// A host file that cannot be written is opened read-only, with a message,
// rather than leaving the drive empty; one that cannot be opened at all (or is
// too large to address) is refused with a message.
#include <cstdint>
#include <string>

#include "host/PalFile.h"

class ImageFile {
public:
    // Images from this size on are refused: no position of a drive's
    // addressing comes near it.
    static constexpr int64_t maxSize = int64_t(1) << 50;

    // Opens the file under its full name; what names the medium in messages
    // ("ATA disk image"). False, with the file closed, when it does not open.
    bool open(const std::string& fullName, bool readOnly, const std::string& what);
    void close();

    bool isOpen() const { return file.isOpen(); }
    // Writes reach the file: it is open, and neither configured nor found read-only.
    bool isWritable() const { return file.isOpen() && writable; }
    int64_t getSize() const { return size; }

    void read(int64_t pos, uint8_t* buffer, int count);
    void write(int64_t pos, const uint8_t* data, int count);

private:
    PalFile file;
    int64_t size = 0;
    bool writable = false;
};
