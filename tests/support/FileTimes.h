#pragma once
// A test file given a known modification time, in the host's local time, for
// the directory listings that report it back.
#include <utime.h>

#include <ctime>
#include <string>

// Sets both times of path to the local date and time given (month 1-12);
// true when the host took them.
inline bool setLocalFileTime(const std::string& path, int year, int month, int day, int hour, int minute, int second)
{
    std::tm when{};
    when.tm_year = year - 1900;
    when.tm_mon = month - 1;
    when.tm_mday = day;
    when.tm_hour = hour;
    when.tm_min = minute;
    when.tm_sec = second;
    when.tm_isdst = -1;
    const time_t stamp = mktime(&when);
    utimbuf times{stamp, stamp};
    return utime(path.c_str(), &times) == 0;
}
