#pragma once
// A floppy disk as a raw image file: no header, the sectors of every side of
// every track in order, so byte k of sector index s of side h of track t is at
//
//   ((t * heads + h) * sectorsPerTrack + s) * sectorSize + k
//
// The geometry is fixed when the image is created. Controllers reach it two
// ways: byte after byte through one sector (the 1793: selectSector, then
// readNextByte / writeNextByte until hasMoreBytes is false), or at an offset
// inside the current sector (the RK floppy's raw tracks, one 3125-byte sector
// a track: readByteAt / writeByteAt). A sector index past the end of a track
// reaches the bytes that follow it in the file; the file's own bounds are the
// only ones: outside them reads give 0 and writes are dropped, so the file
// never grows.
//
// The image file is the user's disk: every byte written goes to the file at
// once, nothing is kept in memory. A host file that cannot be written is
// opened read-only, with a message, rather than leaving the drive empty. A
// file that cannot serve as an image (missing, unreadable, a directory, empty,
// not a whole number of sectors, beyond 2 GiB) is refused with a message and
// leaves the drive empty.
//
// Properties (offered to EmuObject first):
//   "fileName"  the image to open; refused when it does not open
//   "filter"    the file dialog's "description|pattern|..." filter
//   "label"     "A" or "B" make the image the machine's disk A or B
//   "readOnly"  "yes"/"no", effective at the next open
#include <algorithm>
#include <cstdint>
#include <string>

#include "core/EmuObject.h"
#include "host/PalFile.h"

class FdImage : public EmuObject {
public:
    // The largest image file served: offsets beyond it are never formed.
    static constexpr int64_t maxImageSize = 0x7FFFFFFF;

    // Whether a geometry can describe an image: every number at least 1 and
    // the whole disk no larger than maxImageSize.
    static bool isValidGeometry(int64_t tracks, int64_t heads, int64_t sectorsPerTrack, int64_t sectorSize);

    // The floppy controllers' "fdImage" property: a drive number and an
    // image's name. A drive the controller does not have is accepted and
    // ignored; a number that is none, or a name that finds no image, refused.
    static bool assignToDrive(const PropertyValueList& values, FdImage** drives, int numDrives);

    FdImage(int tracks, int heads, int sectorsPerTrack, int sectorSize);
    ~FdImage() override;

    void reset() override;
    bool setProperty(const std::string& propertyName, const PropertyValueList& values) override;
    std::string getPropertyValue(const std::string& propertyName) override;

    bool openFile(const std::string& name);
    // The disk command (Alt+A, Alt+B): asks for another image file.
    void chooseFile();

    void setTrack(int newTrack) { track = newTrack; }
    void setHead(int newHead) { head = newHead; }
    void selectSector(int index);
    int nextSector();
    bool hasMoreBytes() const { return file.isOpen() && position < sectorSize; }
    // The bytes of the current sector not yet read or written.
    int bytesLeft() const { return file.isOpen() && position < sectorSize ? sectorSize - std::max(position, 0) : 0; }
    // As the file was opened: "readOnly" then, or a host file that cannot be written.
    bool isReadOnly() const { return openedReadOnly; }
    bool isOpen() const { return file.isOpen(); }
    // Whether the current sector lies in the image file (a controller with a
    // record-not-found status tells the program when it does not).
    bool isSectorInImage() const;

    uint8_t readNextByte();
    void writeNextByte(uint8_t value);
    uint8_t readByteAt(int offset);
    void writeByteAt(int offset, uint8_t value);

    int getTracks() const { return tracks; }
    int getHeads() const { return heads; }
    int getSectorsPerTrack() const { return sectorsPerTrack; }
    int getSectorSize() const { return sectorSize; }
    const std::string& getLabel() const { return label; }
    const std::string& getFilter() const { return filter; }

private:
    static constexpr int64_t outside = -1;

    // Opens fileName as configured; on failure the drive is left empty and
    // the reason logged.
    bool openCurrentFile();
    void refuse(const std::string& reason);
    int64_t sectorStart() const;
    int64_t fileOffset(int64_t inSector) const;
    uint8_t readAt(int64_t offset);
    void writeAt(int64_t offset, uint8_t value);

    int tracks;          // stored only: the file's size bounds the disk
    int heads;
    int sectorsPerTrack;
    int sectorSize;
    bool readOnly = false;       // for the next open
    bool openedReadOnly = false; // the open file takes no writes
    std::string fileName;        // full path of the image
    std::string filter;
    std::string label;
    PalFile file;
    int64_t fileSize = 0;
    int64_t filePos = outside;   // where the file stands, when known
    int track = 0;
    int head = 0;
    int sector = 0;      // index in the track, from 0
    int position = 0;    // byte in the sector; sectorSize: no sector in progress
};
