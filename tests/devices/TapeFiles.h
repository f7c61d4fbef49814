/*
 * Files are composed as values: the put functions append fields to a vector, low byte first for
 * numbers, and the larger builders return new vectors that operator+ joins. A WAV image grows from
 * the inside out, samples into a data chunk, then that and the format chunk into the RIFF wrapper,
 * so the content of a chunk is complete before its size is written. Header fields are taken as
 * given and not checked against the data, so a test can describe a malformed file as easily as a
 * good one.
 */
#pragma once
// Tape sound files built byte by byte for the tests of the tape player and
// recorder: RIFF chunks, WAV files of any format fields, CSW files with any
// header fields, and a file read back whole.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace tapefiles {

using Bytes = std::vector<uint8_t>;

inline void put16(Bytes& out, uint32_t v)
{
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

inline void put32(Bytes& out, uint32_t v)
{
    // The low half goes first, so 0x00012345 is stored as 45 23 01 00.
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

inline void putText(Bytes& out, const std::string& text)
{
    out.insert(out.end(), text.begin(), text.end());
}

inline Bytes operator+(Bytes a, const Bytes& b)
{
    // The left operand arrives by value, so extending it leaves the caller's own vector unchanged.
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// A chunk whose size field says declared (by default the content's size).
inline Bytes chunk(const std::string& id, const Bytes& content, int64_t declared = -1)
{
    Bytes out;
    putText(out, id);
    put32(out, static_cast<uint32_t>(declared < 0 ? static_cast<int64_t>(content.size()) : declared));
    return out + content;
}

struct Format {
    int format = 1;
    int channels = 1;
    uint32_t rate = 44100;
    int bits = 8;
};

inline Bytes fmtChunk(const Format& f)
{
    Bytes content;
    put16(content, static_cast<uint32_t>(f.format));
    put16(content, static_cast<uint32_t>(f.channels));
    put32(content, f.rate);
    // Bytes per second: 44100 for the defaults, and 44100 * 4 = 176400 for 16-bit stereo.
    put32(content, f.rate * static_cast<uint32_t>(f.channels * (f.bits / 8)));
    put16(content, static_cast<uint32_t>(f.channels * (f.bits / 8)));
    put16(content, static_cast<uint32_t>(f.bits));
    return chunk("fmt ", content);
}

// "RIFF", the size of what follows it, "WAVE" and the chunks.
inline Bytes riff(const Bytes& chunks)
{
    Bytes out;
    putText(out, "RIFF");
    put32(out, static_cast<uint32_t>(4 + chunks.size()));
    putText(out, "WAVE");
    return out + chunks;
}

inline Bytes wav(const Format& f, const Bytes& samples)
{
    return riff(fmtChunk(f) + chunk("data", samples));
}

inline Bytes samples16(const std::vector<int>& values)
{
    // The mask keeps the two's complement pattern of negative samples, so -1 becomes FF FF.
    Bytes out;
    for (int v : values)
        put16(out, static_cast<uint32_t>(v) & 0xFFFF);
    return out;
}

struct CswHeader {
    int major = 1;
    int minor = 1;
    int rate = 44100;
    int compression = 1;
    uint8_t flags = 0;
    uint8_t reserved = 0;
};

inline Bytes csw(const CswHeader& h, const Bytes& runs)
{
    // The header takes 32 bytes: 22 of text, seven single fields' bytes up to the flags, and three
    // reserved ones.
    Bytes out;
    putText(out, "Compressed Square Wave");
    out.push_back(0x1A);
    out.push_back(static_cast<uint8_t>(h.major));
    out.push_back(static_cast<uint8_t>(h.minor));
    put16(out, static_cast<uint32_t>(h.rate));
    out.push_back(static_cast<uint8_t>(h.compression));
    out.push_back(h.flags);
    for (int i = 0; i < 3; ++i)
        out.push_back(h.reserved);
    return out + runs;
}

inline void writeFile(const std::string& name, const Bytes& bytes)
{
    std::ofstream out(name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline Bytes readFile(const std::string& name)
{
    std::ifstream in(name, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline uint32_t le32(const Bytes& b, size_t at)
{
    // The top byte is widened to unsigned before its shift, which keeps it out of the sign bit of
    // int. The caller must ensure that at + 3 is inside the vector.
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}

} // namespace tapefiles
