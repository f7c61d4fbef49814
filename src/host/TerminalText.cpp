#include "host/TerminalText.h"

#include <cstdint>

namespace {

constexpr char hexDigits[] = "0123456789ABCDEF";

void appendEscaped(std::string& out, const char* prefix, unsigned value)
{
    out += prefix;
    out += hexDigits[(value >> 4) & 0xF];
    out += hexDigits[value & 0xF];
}

bool isContinuation(unsigned char c)
{
    return (c & 0xC0) == 0x80;
}

// The length of the valid UTF-8 sequence at text[i], 0 when there is none;
// overlong forms and surrogates are not valid.
size_t sequenceLength(std::string_view text, size_t i, uint32_t& code)
{
    unsigned char lead = static_cast<unsigned char>(text[i]);
    // C0 and C1 could only begin overlong forms, and F5 upward only codes past 10FFFF, so none of
    // them counts as a lead.
    size_t length = lead >= 0xC2 && lead <= 0xDF ? 2 : lead >= 0xE0 && lead <= 0xEF ? 3
                                                   : lead >= 0xF0 && lead <= 0xF4 ? 4 : 0;
    if (length == 0 || i + length > text.size())
        return 0;
    // The shift leaves just the lead's payload bits: 1F for two bytes, 0F for three, 07 for four.
    code = lead & (0x7F >> length);
    for (size_t k = 1; k < length; ++k) {
        unsigned char c = static_cast<unsigned char>(text[i + k]);
        if (!isContinuation(c))
            return 0;
        code = code << 6 | (c & 0x3F);
    }
    bool overlong = (length == 3 && code < 0x800) || (length == 4 && code < 0x10000);
    bool surrogate = code >= 0xD800 && code <= 0xDFFF;
    if (overlong || surrogate || code > 0x10FFFF)
        return 0;
    return length;
}

} // namespace

std::string terminalSafeText(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            if ((c < 0x20 && c != '\n' && c != '\t') || c == 0x7F)
                appendEscaped(out, "\\x", c);
            else
                out += static_cast<char>(c);
            ++i;
            continue;
        }
        uint32_t code = 0;
        size_t length = sequenceLength(text, i, code);
        if (length == 0) {
            appendEscaped(out, "\\x", c);
            ++i;
        } else if (code < 0xA0) {
            appendEscaped(out, "\\u00", code);
            i += length;
        } else {
            out.append(text, i, length);
            i += length;
        }
    }
    return out;
}
