/*
 * Models a floppy drive pair whose head position follows from the master clock alone. Each port
 * access first calls updateHeadPosition, then reports status, steps and selects, or moves one data
 * byte at that position. The current track and side are single values applied to whichever drive
 * is selected.
 */
#include "devices/RkFddController.h"

#include <algorithm>

#include "core/Emulation.h"
#include "core/PropertyParsers.h"
#include "devices/FdImage.h"
#include "devices/RkFddRegister.h"

namespace {
constexpr int bitsPerByte = 8;
constexpr uint8_t statusIdle = 0xEF; // every line high but bit 4
} // namespace

RkFddController::RkFddController()
{
    // A byte is 8 bit cells; the division is truncated the way the hardware's
    // clock divides, but never to nothing, whatever the master clock.
    int64_t frequency = theEmulation ? theEmulation->getFrequency() : 0;
    // The division truncates before the multiplication: a ratio of 7.9 gives 56 ticks, not 63.
    byteTicks = std::max<int>(1, static_cast<int>(frequency / bitRate) * bitsPerByte);
}

bool RkFddController::setProperty(const std::string& propertyName, const PropertyValueList& values)
{
    if (EmuObject::setProperty(propertyName, values))
        return true;
    if (propertyName == "fddRegister") {
        if (!borrowObject(values[0], fddRegister))
            return false;
        // The link goes both ways: the register also gets to know this controller.
        fddRegister->setController(this);
        return true;
    }
    if (propertyName == "fdImage")
        return FdImage::assignToDrive(values, images, numDrives);
    return false;
}

void RkFddController::updateHeadPosition()
{
    uint64_t byteIndex = theEmulation->getCurClock() / static_cast<uint64_t>(byteTicks);
    position = static_cast<int>(byteIndex % bytesPerTrack);
    // True only if the head entered another byte since the previous call. With 56 ticks a byte,
    // calls at clocks 560 and 600 both see byte 10, so the second gives false; 616 is byte 11 and
    // gives true.
    newByte = byteIndex != lastByteIndex;
    lastByteIndex = byteIndex;
    inIndex = position < indexBytes;
}

uint8_t RkFddController::getPortB()
{
    updateHeadPosition();
    uint8_t value = statusIdle;
    if (track == 0)
        value &= ~RK_FDD_NOT_TRACK_0;
    if (inIndex)
        value &= ~RK_FDD_NOT_INDEX;
    if (!newByte)
        value &= ~RK_FDD_NEW_BYTE;
    if (selectedImage() && selectedImage()->isReadOnly())
        value &= ~RK_FDD_WRITABLE;
    return value;
}

void RkFddController::setPortC(uint8_t value)
{
    updateHeadPosition();
    writeEnabled = !(value & RK_FDD_WRITE_DISABLE);
    side = (value & RK_FDD_SIDE) ? 1 : 0;
    drive = (value & RK_FDD_DRIVE_0) ? 0 : 1;
    bool stepLine = !(value & RK_FDD_NO_STEP);
    // Only the start of a step pulse moves the head; holding the line active does not step again.
    // The track stays within 0 and lastTrack.
    if (stepLine && !prevStepLine) {
        if (value & RK_FDD_STEP_OUT)
            track = std::max(0, track - 1);
        else
            track = std::min(lastTrack, track + 1);
    }
    prevStepLine = stepLine;
    // Done on every write, not just after a step, since the drive or side may have changed too.
    if (FdImage* image = selectedImage()) {
        image->setHead(side);
        image->setTrack(track);
        image->selectSector(0);
    }
}

void RkFddController::setPortA(uint8_t value)
{
    // The byte lands where the head is now, not after the previous one, so two writes within one
    // byte time hit the same position.
    updateHeadPosition();
    if (!writeEnabled)
        return;
    if (FdImage* image = selectedImage())
        image->writeByteAt(position, value);
    newByte = false;
}

uint8_t RkFddController::readData()
{
    updateHeadPosition();
    FdImage* image = selectedImage();
    // An empty drive reads as 0.
    uint8_t value = image ? image->readByteAt(position) : 0;
    newByte = false;
    return value;
}
