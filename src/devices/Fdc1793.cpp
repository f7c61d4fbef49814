/*
 * Turns register writes into commands that either step the track register or set up a byte
 * transfer with the selected drive's image. A command leaves its outcome in status and
 * transferState; data register accesses then advance the transfer byte by byte until the sector or
 * ID field runs out. A status read reports the state, prepares the one the next read will see and,
 * with a DMA channel, moves everything still pending. The head must be set before a sector command
 * is written, because the image receives it only then.
 */
#include "devices/Fdc1793.h"

#include <algorithm>

#include "core/Emulation.h"
#include "core/PropertyParsers.h"
#include "devices/Dma8257.h"
#include "devices/FdImage.h"

namespace {

constexpr int regMask = 3;
constexpr int commandShift = 4;
constexpr uint8_t statusTypeOneAtTrack0 = FDC_HEAD_LOADED | FDC_LOST_DATA;
constexpr uint8_t statusTypeOneElsewhere = FDC_HEAD_LOADED;
constexpr uint8_t statusTransferring = FDC_BUSY | FDC_DATA_REQUEST;
constexpr uint8_t statusDmaLost = FDC_LOST_DATA | FDC_DATA_REQUEST;
constexpr int64_t microsecondsPerSecond = 1000000;

// The debugger's names while a command is busy; the two track commands show
// their code.
constexpr const char* commandNames[16] = {
    "Rest", "Seek", "Step", "Step", "Stp.in", "Stp.in", "Stp.out", "Stp.out",
    "Read", "Read", "Write", "Write", "Rd.addr", "Frc.int", nullptr, nullptr,
};

} // namespace

void Fdc1793::reset()
{
    transferState = TRANSFER_NONE;
    idBytesLeft = 0;
    track = 0;
    sector = 1;
    data = 0;
    stepIn = true;
}

bool Fdc1793::setProperty(const std::string& propertyName, const PropertyValueList& values)
{
    if (EmuObject::setProperty(propertyName, values))
        return true;
    if (propertyName == "fdImage")
        return FdImage::assignToDrive(values, images, numDrives);
    if (propertyName == "dma") {
        int channel = 0;
        // The channel is parsed into a local and tested first, so a bad number leaves both dma and
        // dmaChannel as they were.
        if (!parseIntInRange(values[1], 0, Dma8257::numChannels - 1, channel) || !borrowObject(values[0], dma))
            return false;
        dmaChannel = channel;
        return true;
    }
    return false;
}

std::string Fdc1793::getDebugInfo()
{
    std::string text = "FDC:\nD:" + std::to_string(drive) + " H:" + std::to_string(head) +
                       "\nT:" + std::to_string(track) + " S:" + std::to_string(sector) + "\nCMD:";
    // Goes by the status bit, not isBusy(): a Seek shows its name until a status read replaces
    // FDC_BUSY, though no transfer runs.
    if (!(status & FDC_BUSY))
        return text + "Ready";
    const char* commandName = commandNames[command];
    return text + (commandName ? commandName : std::to_string(command));
}

FdImage* Fdc1793::selectedImage() const
{
    // Null for a drive number out of range as well as for a drive without an image, so callers
    // test the result.
    return drive >= 0 && drive < numDrives ? images[drive] : nullptr;
}

bool Fdc1793::isTypeOneOrInterrupt() const
{
    return command <= FDC_STEP_OUT_2 || command == FDC_FORCE_INTERRUPT;
}

void Fdc1793::writeByte(int addr, uint8_t value)
{
    // Only the low two address bits count, so the registers repeat every four addresses: 0x1B
    // reaches the data register.
    switch (addr & regMask) {
    case FDC_COMMAND_STATUS:
        writeCommand(value);
        break;
    case FDC_TRACK:
        track = value;
        break;
    case FDC_SECTOR:
        sector = value;
        break;
    default:
        writeData(value);
        break;
    }
}

uint8_t Fdc1793::readByte(int addr)
{
    switch (addr & regMask) {
    case FDC_COMMAND_STATUS:
        return readStatus();
    case FDC_TRACK:
        return track;
    case FDC_SECTOR:
        return sector;
    default:
        return readData();
    }
}

void Fdc1793::writeCommand(uint8_t value)
{
    command = value >> commandShift;
    switch (command) {
    case FDC_RESTORE:
        transferState = TRANSFER_NONE;
        idBytesLeft = 0;
        stepIn = false;
        stepTo(0);
        break;
    case FDC_SEEK:
        // The target comes from the data register, which the program must write before the
        // command.
        stepTo(data);
        break;
    case FDC_STEP:
    case FDC_STEP_2:
        stepTo(stepIn ? track + 1 : track - 1);
        break;
    case FDC_STEP_IN:
    case FDC_STEP_IN_2:
        stepIn = true;
        stepTo(track + 1);
        break;
    case FDC_STEP_OUT:
    case FDC_STEP_OUT_2:
        stepIn = false;
        stepTo(track - 1);
        break;
    case FDC_READ_SECTOR:
    case FDC_READ_SECTORS:
        startSectorTransfer(TRANSFER_READ);
        break;
    case FDC_WRITE_SECTOR:
    case FDC_WRITE_SECTORS:
        startSectorTransfer(TRANSFER_WRITE);
        break;
    case FDC_READ_ADDRESS:
        startReadAddress();
        break;
    case FDC_FORCE_INTERRUPT:
        transferState = TRANSFER_NONE;
        idBytesLeft = 0;
        // Lasts for one status read; prepareNextStatus then puts the track-based status in its
        // place.
        status = FDC_BUSY;
        break;
    default:
        break; // Read Track and Write Track are not emulated
    }
}

// Every type I command ends on a track between 0 and the last one, busy,
// with an interrupt request.
void Fdc1793::stepTo(int newTrack)
{
    // newTrack is an int so that a step out from track 0 arrives as -1 and is held at 0 instead of
    // wrapping to 255; a step in from 79 stays at 79.
    track = static_cast<uint8_t>(std::clamp(newTrack, 0, lastTrack));
    status = FDC_BUSY;
    irq = true;
}

void Fdc1793::startSectorTransfer(TransferState state)
{
    FdImage* image = selectedImage();
    if (!image)
        return;
    if (state == TRANSFER_WRITE && image->isReadOnly()) {
        status = FDC_WRITE_PROTECTED;
        return;
    }
    image->setHead(head);
    image->setTrack(track);
    // Sectors are numbered from 1 on the disk; sector 0 lies outside it.
    image->selectSector(sector - 1);
    transferState = state;
    idBytesLeft = 0;
    // recordBits asks about the image's current sector, so this must follow selectSector.
    status = statusTransferring | recordBits();
}

void Fdc1793::startReadAddress()
{
    FdImage* image = selectedImage();
    if (!image)
        return;
    // The sector under the head moves on with every Read Address, so a
    // program asking again and again sees the track's sectors in turn.
    const uint8_t field[idFieldSize] = {track, static_cast<uint8_t>(head),
                                        static_cast<uint8_t>(image->nextSector() + 1), sectorSizeCode, 0, 0};
    std::copy(field, field + idFieldSize, idField);
    // A non-zero count marks the transfer as an ID field; readData and transferByDma test it
    // before they turn to the image.
    idBytesLeft = idFieldSize;
    transferState = TRANSFER_READ;
    status = statusTransferring;
}

uint8_t Fdc1793::recordBits() const
{
    FdImage* image = selectedImage();
    return image && image->isOpen() && !image->isSectorInImage() ? FDC_RECORD_NOT_FOUND : 0;
}

void Fdc1793::writeData(uint8_t value)
{
    // Latched even with no write in progress, since Seek takes its track from here.
    data = value;
    if (transferState != TRANSFER_WRITE)
        return;
    FdImage* image = selectedImage();
    if (!image)
        return;
    image->writeNextByte(value);
    // Tested after the write, so the last byte itself finishes the sector. With no file open it is
    // false at once and the first byte does.
    if (!image->hasMoreBytes())
        sectorDone(statusTransferring);
}

uint8_t Fdc1793::readData()
{
    if (transferState == TRANSFER_NONE) {
        status &= ~FDC_DATA_REQUEST;
        return data;
    }
    // A read during a write command returns the latch and leaves the image's position alone.
    if (transferState == TRANSFER_WRITE)
        return data;
    if (idBytesLeft > 0) {
        // The count runs down while the index runs up: 6 left gives byte 0, 1 left gives byte 5.
        data = idField[idFieldSize - idBytesLeft];
        if (--idBytesLeft == 0) {
            transferState = TRANSFER_NONE;
            status = 0;
        }
        return data;
    }
    FdImage* image = selectedImage();
    if (!image)
        return data;
    data = image->readNextByte();
    // Reading on to the next sector keeps busy but drops the data request.
    if (!image->hasMoreBytes())
        sectorDone(FDC_BUSY);
    return data;
}

// The sector's last byte: multi-sector commands go on with the next sector
// number, the others end.
void Fdc1793::sectorDone(uint8_t nextSectorStatus)
{
    if (command == FDC_READ_SECTORS || command == FDC_WRITE_SECTORS) {
        FdImage* image = selectedImage();
        // Numbers start at 1 and indexes at 0, so the old number is the next index: after sector
        // 5, finished is 5, the register holds 6 and index 5 is selected. The transfer stays
        // active past the track's end, until another command stops it.
        int finished = sector++;
        image->selectSector(finished); // the next sector's index
        status = nextSectorStatus | recordBits();
        return;
    }
    transferState = TRANSFER_NONE;
    status = recordBits();
}

uint8_t Fdc1793::readStatus()
{
    irq = false;
    FdImage* image = selectedImage();
    if (image && image->isOpen())
        status &= ~FDC_NOT_READY;
    else
        status |= FDC_NOT_READY;
    if (isTypeOneOrInterrupt()) {
        if (indexPulse())
            status |= FDC_DATA_REQUEST;
        else
            status &= ~FDC_DATA_REQUEST;
    }
    // Taken before the two steps below change status, so this read shows the command's own state
    // and the next one its result.
    uint8_t answer = status;
    prepareNextStatus();
    if (dma && transferState != TRANSFER_NONE)
        transferByDma();
    return answer;
}

bool Fdc1793::indexPulse() const
{
    int64_t frequency = theEmulation->getFrequency();
    if (frequency <= 0)
        return false;
    // Split so that the product cannot overflow however long the emulation runs.
    uint64_t clock = theEmulation->getCurClock();
    uint64_t hz = static_cast<uint64_t>(frequency);
    // Polled in tight loops: with whole master ticks a microsecond, one
    // division tells the same.
    if (hz % microsecondsPerSecond == 0) {
        // At 2 MHz this is 2 ticks: the pulse is on for the first 6000 of every 400000 ticks.
        uint64_t ticksPerUs = hz / microsecondsPerSecond;
        return clock % (ticksPerUs * indexPeriodUs) < ticksPerUs * indexPulseUs;
    }
    // Whole seconds and the remainder are converted apart. At 1.5 MHz, clock 3750000 gives 2000000
    // + 500000 us, which is 100000 us into a turn: no pulse.
    uint64_t us = clock / hz * microsecondsPerSecond + clock % hz * microsecondsPerSecond / hz;
    return static_cast<int64_t>(us % indexPeriodUs) < indexPulseUs;
}

void Fdc1793::prepareNextStatus()
{
    // Restore reports track 0 even if the program has since written the track register. Transfer
    // commands match neither test and keep their status.
    if (command == FDC_RESTORE)
        status = statusTypeOneAtTrack0;
    else if (isTypeOneOrInterrupt())
        status = track == 0 ? statusTypeOneAtTrack0 : statusTypeOneElsewhere;
}

// The whole sector or ID field goes through the channel at once; a refused
// byte is lost on reading, and ends a write, the rest of the sector keeping
// what it held.
void Fdc1793::transferByDma()
{
    TransferState state = transferState;
    // Cleared up front so that every return below leaves the controller idle. Bytes bypass
    // readData and sectorDone, so a multi-sector command moves one sector and the sector register
    // stays put.
    transferState = TRANSFER_NONE;
    if (idBytesLeft > 0) {
        status = 0;
        for (; idBytesLeft > 0; --idBytesLeft) {
            data = idField[idFieldSize - idBytesLeft];
            if (!dma->dmaRequest(dmaChannel, data, 0))
                status = statusDmaLost;
        }
        return;
    }
    const uint8_t record = recordBits();
    status = record;
    FdImage* image = selectedImage();
    if (!image)
        return;
    // Starts from the current position: if the program has already read 100 bytes of a 512-byte
    // sector, 412 go through the channel. With no file open the count is 0.
    for (int left = image->bytesLeft(); left > 0; --left) {
        if (state == TRANSFER_READ) {
            data = image->readNextByte();
            if (!dma->dmaRequest(dmaChannel, data, 0))
                status = statusDmaLost | record;
        } else {
            // The channel supplies the byte in data, so the request must succeed before anything
            // is written to the image.
            if (!dma->dmaRequest(dmaChannel, data, 0)) {
                status = statusDmaLost | record;
                return;
            }
            image->writeNextByte(data);
        }
    }
}
