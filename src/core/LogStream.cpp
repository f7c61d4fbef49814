/*
 * Converts each inserted piece to a string for palWriteLog and returns the stream, so chained
 * insertions arrive in order.
 */
#include "core/LogStream.h"

#include "host/Pal.h"

LogStream logStream;

LogStream& LogStream::operator<<(const std::string& text)
{
    palWriteLog(text);
    return *this;
}

LogStream& LogStream::operator<<(const char* text)
{
    // Null is logged as empty text.
    palWriteLog(text ? std::string(text) : std::string());
    return *this;
}

LogStream& LogStream::operator<<(int value)
{
    palWriteLog(std::to_string(value));
    return *this;
}
