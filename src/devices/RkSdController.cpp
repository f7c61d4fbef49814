/*
 * Answers the machine's commands from a host directory, driven by writes to port B. Each write
 * runs through a handshake state machine; in the command phase a strobe appends one byte, and the
 * command is tested for completeness after every byte. A handler then builds its whole answer in
 * one buffer, which later strobes hand out through port A. The open file is held in memory and the
 * unsent listing in a queue, so READ and a continued DIR work on what earlier commands left
 * behind.
 */
#include "devices/RkSdController.h"

#include <algorithm>
#include <cctype>
#include <list>

#include "core/LogStream.h"
#include "devices/RkFileLoader.h"
#include "host/Pal.h"

namespace {

constexpr std::string_view bootRomFile = "BOOT/BOOT.RK";
constexpr std::string_view bootProgramFile = "BOOT/SDBIOS.RK";
constexpr std::string_view versionText = "V1.0 (KADMI)    ";
constexpr std::string_view continueListing = ":";

// Handshake values on port B and the answers to the two sync strobes.
constexpr uint8_t announceFirst = 0x44;
constexpr uint8_t announceSecond = 0x40;
constexpr uint8_t firstSync = 0x40;
constexpr uint8_t secondSync = 0x42;

// Marker bytes of the answers.
constexpr uint8_t markerStart = 'G';
constexpr uint8_t markerData = 'O';
constexpr uint8_t markerEnd = 'D';
constexpr uint8_t markerEntry = 'E';
constexpr uint8_t markerListEnd = 'C';

// The directory entry: an 8.3 name, an attribute, size, time and date.
constexpr size_t baseNameSize = 8;
constexpr size_t extensionSize = 3;
constexpr int maxDotsInName = 2;
constexpr uint8_t attributeDirectory = 0x10;
constexpr int firstYear = 1980;
constexpr int lastYear = firstYear + 127; // seven bits of year in the date word

// LSEEK's whence: from the start, from the position; 100-102 are refused and
// every other value counts from the end.
constexpr uint8_t seekSet = 0;
constexpr uint8_t seekCurrent = 1;
constexpr uint8_t firstBadWhence = 100;
constexpr uint8_t lastBadWhence = 102;

constexpr int maxRunLength = 0xFFFF; // the answer carries the length in a word

std::string withSeparator(const std::string& dir)
{
    if (dir.empty() || dir.back() == '/' || dir.back() == '\\')
        return dir;
    return dir + "/";
}

// Writes exactly width bytes: longer text is cut, shorter text is filled with spaces. The cast to
// unsigned char is needed because toupper is undefined for negative values.
void appendPadded(std::vector<uint8_t>& out, std::string_view text, size_t width)
{
    for (size_t i = 0; i < width; ++i)
        out.push_back(i < text.size() ? static_cast<uint8_t>(std::toupper(static_cast<unsigned char>(text[i]))) : ' ');
}

bool isPlainAscii(std::string_view name)
{
    return std::all_of(name.begin(), name.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// A sum that stops at the ends of the range rather than wrapping round into
// the file.
int64_t saturatingAdd(int64_t base, int64_t offset)
{
    int64_t sum = 0;
    // A sum can only overflow when both terms have the same sign, so the sign of offset tells
    // which end was passed.
    if (__builtin_add_overflow(base, offset, &sum))
        return offset > 0 ? INT64_MAX : INT64_MIN;
    return sum;
}

} // namespace

RkSdController::RkSdController(const std::string& dirName)
    // An empty name serves nothing rather than the root of the host.
    : sdDir(dirName.empty() ? std::string() : withSeparator(palMakeFullPath(dirName))), served(sdDir)
{
    // Filled before anything can return, so a missing directory or a short boot file leaves 0xFF
    // in the rest.
    bootRom.fill(0xFF);
    if (!served.exists()) {
        logStream << "RK SD directory \"" + dirName + "\" is not there (looked for at " + sdDir +
                         "): the controller serves nothing\n";
        return;
    }
    served.readStart(bootRomFile, bootRom.data(), bootRomSize);
}

RkSdController::~RkSdController() = default;

// The boot ROM byte goes out first, so a handshake step can replace it with its own. prevPortB is
// updated last because both the strobe test and the announce step need the previous value.
void RkSdController::setPortB(uint8_t value)
{
    dataOut = bootRom[value & bootAddressBits];
    bool strobe = (prevPortB & strobeBit) && !(value & strobeBit);
    // Only a write the handshake did not use can restart it. Raising the strobe with 0x20 has bits
    // 4-0 clear, so it leaves the state alone.
    if (!stepHandshake(value, strobe) && (value & restartBits))
        handshakeState = waitAnnounce;
    prevPortB = value;
}

// Returns true when the state has used the write, which keeps setPortB from restarting the
// handshake. The two announce states use every write, since they fall back to waitAnnounce by
// themselves.
bool RkSdController::stepHandshake(uint8_t value, bool strobe)
{
    switch (handshakeState) {
    case waitAnnounce:
        if (value == announceSecond && prevPortB == announceFirst)
            handshakeState = waitZero;
        return true;
    case waitZero:
        handshakeState = value == 0 ? sendFirstSync : waitAnnounce;
        return true;
    case sendFirstSync:
        if (!strobe)
            return false;
        dataOut = firstSync;
        handshakeState = sendSecondSync;
        return true;
    case sendSecondSync:
        if (!strobe)
            return false;
        dataOut = secondSync;
        handshakeState = waitCommand;
        cmdLen = 0;
        return true;
    case waitCommand:
        if (!strobe)
            return false;
        // This strobe only opens the command phase; dataIn is not taken until the next one.
        handshakeState = takeCommand;
        return true;
    case takeCommand:
        if (!strobe)
            return false;
        takeCommandByte();
        return true;
    case answering:
        // Once the answer is used up, strobes leave the boot ROM byte on port A, and a write with
        // any restart bit leads back to waitAnnounce.
        if (!strobe || respPos >= response.size())
            return false;
        dataOut = response[respPos++];
        return true;
    default:
        return false;
    }
}

void RkSdController::takeCommandByte()
{
    // The buffer holds 500 bytes; a command still incomplete then is ended by its 501st byte,
    // which is not stored.
    if (cmdLen == maxCommandSize) {
        answer({RKSD_ST_TOO_LONG});
        complete();
        return;
    }
    command[cmdLen++] = dataIn;
    dispatch();
}

// Runs after every command byte. A case whose command is still incomplete breaks without calling
// complete(), so the state stays takeCommand and the next strobe adds another byte.
void RkSdController::dispatch()
{
    int last = cmdLen - 1;
    switch (command[0]) {
    case RKSD_BOOT:
        runFile(bootProgramFile);
        complete();
        break;
    case RKSD_VERSION:
        response.assign(1, RKSD_ST_VERSION);
        response.insert(response.end(), versionText.begin(), versionText.end());
        complete();
        break;
    case RKSD_RUN:
        if (cmdLen >= 3 && command[last] == 0) {
            runFile(commandText(1, last));
            complete();
        }
        break;
    // For 03 'A' 00 05 00 the test first holds at the fifth byte, giving path "A" and count 5.
    // With an empty path, 03 00 05 00, it holds at the fourth.
    case RKSD_DIR:
        // 03, the path, 00, the count: the path ends three bytes from the end.
        if (cmdLen > 3 && command[cmdLen - 3] == 0) {
            listDirectory(commandText(1, cmdLen - 3), command[cmdLen - 2] | command[cmdLen - 1] << 8);
            complete();
        }
        break;
    case RKSD_OPEN:
        // The length test keeps a mode byte of 0 from being taken for the end of the name.
        if (cmdLen > 3 && command[last] == 0) {
            openFile(command[1], commandText(2, last));
            complete();
        }
        break;
    case RKSD_LSEEK:
        if (cmdLen >= 6) {
            // The top byte is widened to unsigned first, so that its high bit is not shifted into
            // the sign of an int. FF FF FF FF then becomes the offset -1.
            uint32_t offset = command[2] | command[3] << 8 | command[4] << 16 | static_cast<uint32_t>(command[5]) << 24;
            seek(command[1], static_cast<int32_t>(offset));
            complete();
        }
        break;
    case RKSD_READ:
        if (cmdLen >= 3) {
            readOpenFile(command[1] | command[2] << 8);
            complete();
        }
        break;
    // The code stays on port A only until the next write to port B, and the machine has to
    // announce itself again.
    default:
        // Refused at once on port A, without an answer phase.
        dataOut = command[0] <= RKSD_LAST_UNSUPPORTED ? RKSD_ST_UNSUPPORTED : RKSD_ST_BAD_PARAM;
        handshakeState = waitAnnounce;
        break;
    }
}

// Rewinds the answer without clearing it, which is why a successful LSEEK, having written none,
// sends the previous one again.
void RkSdController::complete()
{
    handshakeState = answering;
    respPos = 0;
}

void RkSdController::answer(std::initializer_list<uint8_t> bytes)
{
    response.assign(bytes);
}

void RkSdController::appendWord(uint16_t word)
{
    response.push_back(static_cast<uint8_t>(word));
    response.push_back(static_cast<uint8_t>(word >> 8));
}

// The view points into the command buffer, so it holds only until another command overwrites those
// bytes.
std::string_view RkSdController::commandText(int first, int end) const
{
    return std::string_view(reinterpret_cast<const char*>(command.data()) + first, static_cast<size_t>(end - first));
}

void RkSdController::runFile(std::string_view name)
{
    // The same block the file loader would load, so RUN and a dropped file agree.
    std::vector<uint8_t> data;
    RkFileLoader::Block block;
    if (!served.readFile(name, maxFileSize, data) ||
        !RkFileLoader::parseBlock(data.data(), static_cast<int>(data.size()), false, block)) {
        answer({RKSD_ST_NOT_FOUND});
        return;
    }
    int length = block.start <= block.end ? block.end - block.start + 1 : 0;
    // A block 0000-FFFF is 65536 bytes long, which would be sent as 0 in the word, so it is
    // refused.
    if (length > maxRunLength) {
        answer({RKSD_ST_NOT_FOUND});
        return;
    }
    response.assign(1, markerStart);
    appendWord(static_cast<uint16_t>(block.start));
    response.push_back(markerData);
    appendWord(static_cast<uint16_t>(length));
    auto begin = data.begin() + block.dataOffset;
    response.insert(response.end(), begin, begin + length);
    response.push_back(markerEnd);
}

// A refused path leaves the old listing in place for ":". A path that is merely not found empties
// it, and the answer is the end marker alone.
void RkSdController::listDirectory(std::string_view path, int count)
{
    if (path != continueListing) {
        std::filesystem::path resolved;
        ServedDirectory::Lookup lookup = served.resolve(path, resolved);
        if (lookup == ServedDirectory::Lookup::refused) {
            answer({RKSD_ST_NOT_FOUND});
            return;
        }
        dirList.clear();
        if (lookup == ServedDirectory::Lookup::found)
            fillListing(path);
    }
    response.clear();
    int added = 0;
    while (!dirList.empty()) {
        std::unique_ptr<DirEntry> entry = std::move(dirList.front());
        dirList.pop_front();
        // Entries that cannot be shown are dropped without being counted. A count of 0 never
        // equals added, which is at least 1 here, so the whole queue is sent.
        if (appendEntry(*entry) && ++added == count)
            break;
    }
    response.push_back(markerListEnd);
}

void RkSdController::fillListing(std::string_view path)
{
    std::list<DirEntry*> listed;
    palListDir(sdDir + std::string(path), listed);
    std::string prefix = path.empty() ? std::string() : std::string(path) + "/";
    for (DirEntry* item : listed) {
        // Takes ownership at once, so an entry that is not kept is freed at the end of its turn.
        std::unique_ptr<DirEntry> entry(item);
        // A link to somewhere outside is not shown: even its size and date
        // would tell of a host file.
        std::filesystem::path resolved;
        if (served.resolve(prefix + entry->name, resolved) == ServedDirectory::Lookup::found)
            dirList.push_back(std::move(entry));
    }
}

// All checks come before the first byte is appended, so a rejected name leaves nothing in the
// answer. "GAME.RK" goes out as GAME and four spaces, then RK and one space.
bool RkSdController::appendEntry(const DirEntry& entry)
{
    std::string_view name = entry.name;
    if (!isPlainAscii(name) || std::count(name.begin(), name.end(), '.') > maxDotsInName)
        return false;
    size_t dot = name.find('.');
    std::string_view base = name.substr(0, dot);
    std::string_view extension = dot == std::string_view::npos ? std::string_view() : name.substr(dot + 1);
    if (base.size() > baseNameSize || extension.size() > extensionSize)
        return false;
    response.push_back(markerEntry);
    appendPadded(response, base, baseNameSize);
    appendPadded(response, extension, extensionSize);
    response.push_back(entry.isDir ? attributeDirectory : 0);
    appendWord(static_cast<uint16_t>(entry.size));
    appendWord(static_cast<uint16_t>(entry.size >> 16));
    // Seconds are stored halved to fit five bits: 13:45:30 gives 0x6DAF.
    appendWord(static_cast<uint16_t>(entry.hour << 11 | entry.minute << 5 | entry.second / 2));
    // The date word holds the years 1980 to 2107; others are shown at its ends.
    int year = std::clamp(entry.year, firstYear, lastYear);
    // 5 March 2024 gives 44 << 9 | 3 << 5 | 5, which is 0x5865.
    appendWord(static_cast<uint16_t>((year - firstYear) << 9 | entry.month << 5 | entry.day));
    return true;
}

// A bad mode leaves the file already open and its position untouched, while a failed read leaves
// no file open.
void RkSdController::openFile(uint8_t mode, std::string_view name)
{
    if (mode != 0) {
        answer({RKSD_ST_BAD_PARAM});
        return;
    }
    fileOpen = served.readFile(name, maxFileSize, openFileData);
    position = 0;
    answer({static_cast<uint8_t>(fileOpen ? RKSD_ST_OPENED : RKSD_ST_NOT_FOUND)});
}

void RkSdController::seek(uint8_t whence, int32_t offset)
{
    if (whence >= firstBadWhence && whence <= lastBadWhence) {
        answer({RKSD_ST_BAD_PARAM});
        return;
    }
    int64_t base = whence == seekSet ? 0 : whence == seekCurrent ? position : static_cast<int64_t>(openFileData.size());
    // The result is not limited to the file: in one of 100 bytes, offset -10 from the end gives
    // 90, but -200 gives -100, and readOpenFile then sends no data.
    position = saturatingAdd(base, offset);
}

void RkSdController::readOpenFile(int count)
{
    int64_t size = fileOpen ? static_cast<int64_t>(openFileData.size()) : 0;
    // With 100 bytes, position 90 and count 20, n is 10 and the position moves to 100; the next
    // read sends length 0.
    int64_t n = position >= 0 && position < size ? std::min<int64_t>(count, size - position) : 0;
    response.assign(1, markerData);
    appendWord(static_cast<uint16_t>(n));
    // A position outside the file must not be added to the iterator, even to copy nothing.
    auto begin = openFileData.begin() + (n > 0 ? position : 0);
    response.insert(response.end(), begin, begin + n);
    response.push_back(markerEnd);
    position += n;
}
