#pragma once
// One entry of a host directory listing, made by palListDir and owned by the caller.
#include <cstdint>
#include <string>

struct DirEntry {
    std::string name;
    bool isDir = false;
    uint32_t size = 0;
    int second = 0;
    int minute = 0;
    int hour = 0;
    int day = 0;
    int month = 0;
    int year = 0;
};
