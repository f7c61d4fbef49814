/*
 * Serves the bytes of a floppy disk image held in a host file. Opening checks the file and returns
 * to track 0, head 0, sector 0; a refused file leaves the drive empty, and then reads give 0 and
 * writes do nothing. Each transfer turns track, head, sector and a position counted from the
 * sector's start into a file offset through sectorStart and fileOffset, which answer outside when
 * there is no such byte. readAt and writeAt keep filePos in step with the stream, so that reads in
 * sequence need no seek.
 */
#include "devices/FdImage.h"

#include "core/Emulation.h"
#include "core/LogStream.h"
#include "core/Platform.h"
#include "core/PropertyParsers.h"
#include "host/EmuWindow.h"
#include "host/Pal.h"

bool FdImage::isValidGeometry(int64_t tracks, int64_t heads, int64_t sectorsPerTrack, int64_t sectorSize)
{
    if (tracks < 1 || heads < 1 || sectorsPerTrack < 1 || sectorSize < 1)
        return false;
    // Multiplied one factor at a time so that no product can overflow.
    int64_t size = tracks;
    for (int64_t factor : {heads, sectorsPerTrack, sectorSize}) {
        // Dividing the limit tells beforehand whether the product would pass it: 2 GiB / 3000 is
        // 715,827, so a size of 1,000,000 cannot take a factor of 3000.
        if (size > maxImageSize / factor)
            return false;
        size *= factor;
    }
    return true;
}

bool FdImage::assignToDrive(const PropertyValueList& values, FdImage** drives, int numDrives)
{
    if (!values[0].isInt())
        return false;
    int64_t drive = values[0].asInt();
    // A number with no drive behind it is accepted without effect; false is kept for a value that
    // is no number and for borrowObject's own refusal.
    if (drive < 0 || drive >= numDrives)
        return true;
    return borrowObject(values[1], drives[drive]);
}

FdImage::FdImage(int tracks, int heads, int sectorsPerTrack, int sectorSize)
    : tracks(tracks), heads(heads), sectorsPerTrack(sectorsPerTrack), sectorSize(sectorSize), position(sectorSize)
{
}

FdImage::~FdImage() = default;

void FdImage::reset()
{
    track = 0;
    head = 0;
    sector = 0;
    position = sectorSize;
}

bool FdImage::setProperty(const std::string& propertyName, const PropertyValueList& values)
{
    if (EmuObject::setProperty(propertyName, values))
        return true;
    if (propertyName == "fileName")
        return openFile(values[0].asString());
    if (propertyName == "filter") {
        filter = values[0].asString();
        return true;
    }
    if (propertyName == "label") {
        label = values[0].asString();
        return true;
    }
    if (propertyName == "readOnly") {
        // Another word leaves the setting as it was.
        parseYesNo(values[0], readOnly);
        return true;
    }
    return false;
}

std::string FdImage::getPropertyValue(const std::string& propertyName)
{
    if (propertyName == "label")
        return label;
    if (propertyName == "fileName")
        return file.isOpen() ? fileName : std::string();
    return EmuObject::getPropertyValue(propertyName);
}

bool FdImage::openFile(const std::string& name)
{
    fileName = palMakeFullPath(name);
    bool opened = openCurrentFile();
    reset();
    return opened;
}

void FdImage::chooseFile()
{
    EmuWindow* window = platform ? platform->getWindow() : nullptr;
    std::string name = palFileDialog("Open floppy disk image file", filter, false, window);
    if (theEmulation)
        theEmulation->raiseActiveWindow();
    // No name chosen: the present image stays open and its position unchanged.
    if (name.empty())
        return;
    fileName = name;
    openCurrentFile();
    reset();
}

bool FdImage::openCurrentFile()
{
    file.close();
    fileSize = 0;
    // The old stream position means nothing in a new file; outside forces the first read to seek.
    filePos = outside;
    // Kept apart from readOnly, because the fallback below can protect this disk without changing
    // the user's setting.
    openedReadOnly = readOnly;
    if (palIsDirectory(fileName)) {
        refuse("is a directory");
        return false;
    }
    if (!palFileExists(fileName)) {
        refuse("does not exist");
        return false;
    }
    bool opened = file.open(fileName, readOnly ? "r" : "r+");
    if (!opened && !readOnly && file.open(fileName, "r")) {
        // The user's disk stays in the drive, as a write-protected one.
        openedReadOnly = true;
        opened = true;
        logStream << "Floppy disk image \"" + fileName + "\" cannot be written: opened read-only\n";
    }
    if (!opened) {
        refuse("cannot be read");
        return false;
    }
    int64_t size = file.getSize();
    if (size <= 0) {
        refuse("is empty");
        return false;
    }
    if (size > maxImageSize) {
        refuse("is larger than 2 GiB");
        return false;
    }
    // Only whole sectors are demanded, not the full geometry: a shorter image is accepted, and the
    // sectors it lacks lie outside.
    if (size % sectorSize != 0) {
        refuse("holds " + std::to_string(size) + " bytes, not a whole number of " + std::to_string(sectorSize) +
               "-byte sectors");
        return false;
    }
    fileSize = size;
    return true;
}

void FdImage::refuse(const std::string& reason)
{
    file.close();
    fileSize = 0;
    std::string drive = label.empty() ? "the drive" : "drive " + label;
    logStream << "Floppy disk image \"" + fileName + "\" " + reason + ": " + drive + " is empty\n";
}

void FdImage::selectSector(int index)
{
    sector = index;
    position = 0;
}

int FdImage::nextSector()
{
    // Wraps within the track: with 9 sectors, 8 is followed by 0. The remainder keeps the sign of
    // a negative sector, so -3 gives -2, which is then brought up to 7.
    int64_t next = (static_cast<int64_t>(sector) + 1) % sectorsPerTrack;
    sector = static_cast<int>(next < 0 ? next + sectorsPerTrack : next);
    return sector;
}

int64_t FdImage::sectorStart() const
{
    if (track < 0 || head < 0 || sector < 0)
        return outside;
    // Each step is checked against the largest image before the next
    // multiplication, so no offset wraps round into the file.
    int64_t trackSide = static_cast<int64_t>(track) * heads + head;
    if (trackSide > maxImageSize)
        return outside;
    int64_t index = trackSide * sectorsPerTrack + sector;
    if (index > maxImageSize)
        return outside;
    // With 2 heads, 9 sectors and 512 bytes, track 1, head 1, sector 3 gives trackSide 3, index 30
    // and offset 15,360.
    return index * sectorSize;
}

int64_t FdImage::fileOffset(int64_t inSector) const
{
    int64_t start = sectorStart();
    if (start == outside || inSector < 0)
        return outside;
    int64_t offset = start + inSector;
    return offset < fileSize ? offset : outside;
}

bool FdImage::isSectorInImage() const
{
    int64_t start = sectorStart();
    return start != outside && start + sectorSize <= fileSize;
}

uint8_t FdImage::readAt(int64_t offset)
{
    if (offset == outside)
        return 0;
    if (offset != filePos)
        file.seek(offset);
    uint8_t value = file.read8();
    filePos = offset + 1;
    return value;
}

void FdImage::writeAt(int64_t offset, uint8_t value)
{
    if (offset == outside)
        return;
    // Always positioned: a read may have left the stream in its read state.
    file.seek(offset);
    file.write8(value);
    // Besides passing the byte on at once, this lets a read follow the write: C streams require a
    // flush or a seek between the two, and readAt skips the seek when filePos matches.
    file.flush();
    filePos = offset + 1;
}

uint8_t FdImage::readNextByte()
{
    if (!file.isOpen())
        return 0;
    // The position advances even when the offset is outside and the byte reads as 0.
    return readAt(fileOffset(position++));
}

void FdImage::writeNextByte(uint8_t value)
{
    if (!file.isOpen() || isReadOnly())
        return;
    writeAt(fileOffset(position++), value);
}

uint8_t FdImage::readByteAt(int offset)
{
    if (!file.isOpen())
        return 0;
    // The position stays on this byte, not after it: readNextByte following readByteAt(5) starts
    // with byte 5.
    position = offset;
    return readAt(fileOffset(offset));
}

void FdImage::writeByteAt(int offset, uint8_t value)
{
    if (!file.isOpen() || isReadOnly())
        return;
    position = offset;
    writeAt(fileOffset(offset), value);
}
