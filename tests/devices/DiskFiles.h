#pragma once
// What the disk tests share: image files written and read back whole, made
// unreadable or unwritable in a way that holds even for a test run as root
// (who may open any file whatever its mode bits), and a fixture with a
// zero-filled disk image.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/ObjectFactory.h"
#include "core/PropertyValueList.h"
#include "core/ScratchDir.h"
#include "devices/FdImage.h"
#include "support/TestEmulation.h"

namespace disktest {

using Bytes = std::vector<uint8_t>;

// The values of one statement, as the reader hands them to setProperty.
inline PropertyValueList values(const std::vector<std::string>& texts)
{
    PropertyValueList list;
    for (const std::string& text : texts)
        list.addValue(text);
    return list;
}

// An object the factory makes under its class name, without parameters,
// named as given (null, with a failure, when it makes none of class T).
template <class T>
T* makeObject(const std::string& className, const std::string& objectName)
{
    T* object = dynamic_cast<T*>(ObjectFactory::instance().create(className, PropertyValueList()));
    EXPECT_NE(object, nullptr) << className;
    if (object)
        object->setName(objectName);
    return object;
}

inline void writeFile(const std::string& path, const Bytes& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline Bytes readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline bool canOpen(const std::string& path, int flags)
{
    int fd = ::open(path.c_str(), flags);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

// Something under the name that exists and cannot be opened: a file without
// permissions, or for root, who reads it all the same, a socket.
inline void makeUnreadable(const std::string& path)
{
    writeFile(path, Bytes(1024));
    ::chmod(path.c_str(), 0);
    if (!canOpen(path, O_RDONLY))
        return;
    std::filesystem::remove(path);
    int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::close(fd);
}

// A file that reads but cannot be written: read-only mode bits, and for root
// the immutable flag as well. False when neither holds here; the caller then
// calls releaseUnwritable before the file is removed.
inline bool makeUnwritable(const std::string& path)
{
    ::chmod(path.c_str(), 0444);
    if (!canOpen(path, O_RDWR))
        return true;
    int fd = ::open(path.c_str(), O_RDONLY);
    int flags = 0;
    if (fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
        flags |= FS_IMMUTABLE_FL;
        ::ioctl(fd, FS_IOC_SETFLAGS, &flags);
    }
    if (fd >= 0)
        ::close(fd);
    return !canOpen(path, O_RDWR);
}

inline void releaseUnwritable(const std::string& path)
{
    int fd = ::open(path.c_str(), O_RDONLY);
    int flags = 0;
    if (fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0 && (flags & FS_IMMUTABLE_FL)) {
        flags &= ~FS_IMMUTABLE_FL;
        ::ioctl(fd, FS_IOC_SETFLAGS, &flags);
    }
    if (fd >= 0)
        ::close(fd);
    ::chmod(path.c_str(), 0644);
}

// 80 tracks, 2 sides, 5 sectors of 1024 bytes: 819200 bytes.
constexpr int tracks = 80, heads = 2, sectors = 5, sectorSize = 1024;
constexpr int imageBytes = tracks * heads * sectors * sectorSize;

// That disk as a zero-filled "disk.img" in a scratch directory and the
// FdImage "disk" for it, not yet opened.
class DiskImageFixture : public testing::Test {
protected:
    void SetUp() override
    {
        path = scratch.file("disk.img");
        writeFile(path, Bytes(imageBytes));
        image = new FdImage(tracks, heads, sectors, sectorSize);
        image->setName("disk");
    }
    bool open() { return image->setProperty("fileName", PropertyValueList(path)); }

    ScratchDir scratch;
    TestEmulation emulation;
    std::string path;
    FdImage* image = nullptr; // deleted with the emulation
};

} // namespace disktest
