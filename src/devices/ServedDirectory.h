#pragma once
// A host directory served to the software of an emulated machine, which is
// not to be trusted with the rest of the host: every name it gives is taken
// relative to the directory and must stay inside it.
//
// A name is refused outright when it begins with "/" or "\", holds a "\",
// a ":" or a NUL anywhere, or has a ".." component. What is left is resolved
// on the host, symbolic links included, and refused when it leads outside
// the directory. Files are read only up to a bound, never whole whatever
// their size, and only regular files are read at all.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

class ServedDirectory {
public:
    enum class Lookup {
        found,    // inside the directory, and there
        missing,  // an acceptable name that leads nowhere
        refused,  // a name that is not acceptable or leads outside
    };

    // dir: the directory's full name.
    explicit ServedDirectory(std::string dir) : root(std::move(dir)) {}

    // The rules of the names themselves, before anything is looked up.
    static bool isAcceptableName(std::string_view name);

    // What the name leads to; when found, path is its resolved full name.
    Lookup resolve(std::string_view name, std::filesystem::path& path) const;

    // The regular file's first bytes, at most maxSize of them. False (and out
    // left empty) when the name is not found, is no regular file, cannot be
    // read or is larger than maxSize.
    bool readFile(std::string_view name, int64_t maxSize, std::vector<uint8_t>& out) const;

    // Up to size of the regular file's first bytes into buffer; answers how
    // many (0 when the name is not found or is no regular file).
    int readStart(std::string_view name, uint8_t* buffer, int size) const;

    bool exists() const;

private:
    bool findRegularFile(std::string_view name, std::filesystem::path& path) const;

    std::string root;
};
