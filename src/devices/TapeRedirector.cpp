/*
 * Serves a host file to the tape hooks byte by byte, opening it on first use and closing it at its
 * end or on reset. openFile() takes the configured name or asks with a dialog, then hands a sound
 * file to the WAV classes and counts as cancelled, or opens a byte file. While cancelled is set,
 * openOnDemand() does not try again. At the end of an Lvov file, reading moves on to the next name
 * in its chain.
 */
#include "devices/TapeRedirector.h"

#include <climits>

#include "core/Emulation.h"
#include "core/Platform.h"
#include "core/PropertyParsers.h"
#include "devices/CloseFileTimer.h"
#include "devices/WavReader.h"
#include "devices/WavWriter.h"
#include "host/EmuWindow.h"
#include "host/Pal.h"

namespace {

constexpr const char* dialogTitle = "Open rk file";
constexpr const char* soundFileFilters = "|Wav Files (*.wav)|*.wav;*.WAV|CSW Files (*.csw)|*.csw;*.CSW";
constexpr const char* const modes[] = {"r", "w", "rw"};
constexpr size_t extensionLength = 4; // ".wav", ".lvt"

// The last four characters, or nothing for a shorter name.
std::string extensionOf(const std::string& name)
{
    return name.size() < extensionLength ? std::string() : name.substr(name.size() - extensionLength);
}

// Only these exact spellings: game.Wav is no sound file.
bool isSoundFileExtension(const std::string& ext)
{
    return ext == ".wav" || ext == ".WAV" || ext == ".csw" || ext == ".CSW";
}

// game.lvt and game.LV0 are Lvov files, game.Lvt is not.
bool isLvovExtension(const std::string& ext)
{
    return ext.compare(0, 3, ".lv") == 0 || ext.compare(0, 3, ".LV") == 0;
}

} // namespace

TapeRedirector::TapeRedirector() = default;

TapeRedirector::~TapeRedirector()
{
    // The player would tell a redirector that is gone of the end of its file.
    if (theEmulation && theEmulation->getWavReader())
        theEmulation->getWavReader()->forgetOwner(this);
}

bool TapeRedirector::setProperty(const std::string& propertyName, const PropertyValueList& values)
{
    if (EmuObject::setProperty(propertyName, values))
        return true;
    if (propertyName == "fileName") {
        fileName = palMakeFullPath(values[0].asString());
        return true;
    }
    if (propertyName == "mode") {
        // Checked before it is stored, so a refused word leaves the old mode in place.
        if (parseEnum(values[0], modes) < 0)
            return false;
        mode = values[0].asString();
        return true;
    }
    if (propertyName == "filter") {
        filter = values[0].asString();
        return true;
    }
    if (propertyName == "timeout")
        return parseIntInRange(values[0], 0, INT_MAX, timeout);
    return false;
}

std::string TapeRedirector::getPropertyValue(const std::string& propertyName)
{
    if (propertyName == "currentFile")
        return fileOpen ? currentFile : std::string();
    return EmuObject::getPropertyValue(propertyName);
}

void TapeRedirector::reset()
{
    closeFile();
}

void TapeRedirector::assignFile(const std::string& name, const std::string& newMode)
{
    // The name takes effect at the next openFile(); an open file keeps its own in currentFile.
    fileName = name;
    mode = newMode;
}

void TapeRedirector::openFile()
{
    if (fileOpen)
        closeFile();
    if (!fileName.empty()) {
        currentFile = fileName;
    } else {
        EmuWindow* window = platform ? platform->getWindow() : nullptr;
        currentFile = palFileDialog(dialogTitle, filter + soundFileFilters, mode == "w", window);
        if (theEmulation)
            theEmulation->raiseActiveWindow();
    }

    std::string ext = extensionOf(currentFile);
    if (isSoundFileExtension(ext)) {
        // The machine's own tape routines take over on the tape signal.
        cancelled = true;
        handOverSoundFile(ext == ".csw" || ext == ".CSW");
        return;
    }
    // Noted at opening so that readByte() knows at the end of the file whether to follow the
    // chain.
    lvovNaming = isLvovExtension(ext);
    // Neither the property nor the dialog gave a name; cancelled keeps openOnDemand() from asking
    // again for the next byte.
    if (currentFile.empty()) {
        cancelled = true;
        return;
    }
    fileOpen = openByteFile();
    cancelled = !fileOpen;
    updateTimer();
}

void TapeRedirector::handOverSoundFile(bool csw)
{
    if (mode == "r") {
        if (WavReader* player = theEmulation ? theEmulation->getWavReader() : nullptr)
            player->openFile(currentFile, this);
    } else if (mode == "w") {
        wavWriter = std::make_unique<WavWriter>(platform, currentFile, csw);
    }
}

bool TapeRedirector::openByteFile()
{
    // Creation waits for the first byte, so opening without writing leaves the host's files
    // untouched.
    if (mode == "w") {
        createPending = true;
        return true;
    }
    if (mode == "r" || mode == "rw")
        return file.open(currentFile, mode);
    return false;
}

bool TapeRedirector::createPendingFile()
{
    // Cleared first so that creation is tried once; after a failure, cancelled makes later writes
    // drop their bytes.
    createPending = false;
    if (file.open(currentFile, mode))
        return true;
    fileOpen = false;
    cancelled = true;
    return false;
}

void TapeRedirector::closeFile()
{
    file.close();
    fileOpen = false;
    createPending = false;
    cancelled = false;
    wavWriter.reset(); // finishes the recording
    updateTimer();
}

void TapeRedirector::openNextFile()
{
    if (fileOpen)
        closeFile();
    // Advances currentFile in place; fileName stays as it was, so a later openFile() starts from
    // the configured name again.
    if (!nextLvovName(currentFile))
        return;
    fileOpen = openByteFile();
}

bool TapeRedirector::isLvovName(const std::string& name)
{
    return isLvovExtension(extensionOf(name));
}

bool TapeRedirector::nextLvovName(std::string& name)
{
    if (!isLvovName(name))
        return false;
    char& last = name.back();
    if (last == '9')
        return false; // the chain ends with the tenth file
    // T or t leads to 0, then the digit goes up by one: .lvt, .lv0, .lv1 and on to .lv9.
    last = last == 'T' || last == 't' ? '0' : static_cast<char>(last + 1);
    return true;
}

int TapeRedirector::getPos()
{
    return fileOpen ? static_cast<int>(file.getPos()) : 0;
}

void TapeRedirector::seek(int pos)
{
    if (fileOpen)
        file.seek(pos);
}

bool TapeRedirector::isEof()
{
    return !fileOpen || file.isEof();
}

bool TapeRedirector::openOnDemand()
{
    if (!fileOpen && !cancelled)
        openFile();
    return fileOpen;
}

uint8_t TapeRedirector::peekByte()
{
    if (!openOnDemand())
        return 0;
    // Reads the file directly and seeks back, because readByte() would close it at its end.
    int64_t pos = file.getPos();
    uint8_t value = file.read8();
    file.seek(static_cast<int>(pos));
    return value;
}

uint8_t TapeRedirector::readByte()
{
    if (!openOnDemand())
        return 0;
    uint8_t value = file.read8();
    // When this read reaches the end, the file is closed before its byte is returned, so callers
    // that loop must look at fileOpen again; an Lvov file may already have given way to its
    // successor.
    if (file.isEof()) {
        closeFile();
        if (lvovNaming)
            openNextFile();
    }
    updateTimer();
    return value;
}

void TapeRedirector::writeByte(uint8_t value)
{
    // The order matters: openOnDemand() may be what sets createPending, and the file has to exist
    // before the write. If either step fails, the byte is dropped.
    if (openOnDemand() && (!createPending || createPendingFile()))
        file.write8(value);
    updateTimer();
}

// Answers the next byte, or the one after the pattern when the whole pattern stands here. With the
// pattern 1F A6, the data 1F A6 05 gives 05, while 1F 07 08 gives 1F and the next read gives 07.
uint8_t TapeRedirector::readByteSkipPattern(const uint8_t* pattern, int len)
{
    uint8_t first = readByte();
    if (len <= 0 || first != pattern[0])
        return first;
    int after = getPos();
    int matched = 1;
    // A match cut off by the end of the file stops there, not in a file
    // opened anew.
    while (matched < len && fileOpen && readByte() == pattern[matched])
        ++matched;
    if (matched == len || !fileOpen || isEof())
        return readByte();
    seek(after);
    return first;
}

void TapeRedirector::checkPattern(const uint8_t* pattern, int len)
{
    for (int i = 0; i < len; ++i) {
        if (readByte() != pattern[i]) {
            closeFile();
            return;
        }
    }
}

bool TapeRedirector::findPattern(const uint8_t* pattern, int len)
{
    if (!openOnDemand())
        return false;
    int matched = 0;
    while (fileOpen && !isEof() && matched < len) {
        // A mismatch starts over without comparing that byte with the
        // pattern's first: a pattern that begins again inside a partial match
        // is missed, as the tape formats never need it.
        if (readByte() == pattern[matched])
            ++matched;
        else
            matched = 0;
    }
    // True says the data ended, even if the pattern was its last bytes; false here says the
    // pattern was found with more to read.
    return !fileOpen || isEof();
}

// Brings the timer in line with fileOpen and timeout: created when first needed, started again on
// later calls, stopped if timeout has become 0 and destroyed once the file is closed. Reads and
// writes call it after each byte, so a file in use keeps having its timer restarted.
void TapeRedirector::updateTimer()
{
    if (closeTimer) {
        if (!fileOpen)
            closeTimer.reset(); // may be the timer now firing: it touches nothing after
        else if (timeout != 0)
            closeTimer->start(timeout);
        else
            closeTimer->stop();
        return;
    }
    if (fileOpen && timeout != 0) {
        closeTimer = std::make_unique<CloseFileTimer>(this);
        closeTimer->start(timeout);
    }
}
