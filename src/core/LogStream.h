#pragma once
// The one log of the system. Each piece inserted goes at once to the front
// end's palWriteLog; writers end their messages with "\n" themselves.
#include <string>

class LogStream {
public:
    LogStream& operator<<(const std::string& text);
    LogStream& operator<<(const char* text);
    LogStream& operator<<(int value);
};

extern LogStream logStream;
