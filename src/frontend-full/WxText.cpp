#include "frontend-full/WxText.h"

namespace {

constexpr unsigned replacementChar = 0xFFFD;

// The length of the valid sequence at text[pos] and its code point; 0 when
// the bytes there start none.
size_t decodeSequence(const std::string& text, size_t pos, unsigned& code)
{
    auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    unsigned lead = byte(pos);
    size_t length;
    unsigned minimum;
    if (lead < 0x80) {
        code = lead;
        return 1;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2, code = lead & 0x1F, minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, code = lead & 0x0F, minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, code = lead & 0x07, minimum = 0x10000;
    } else {
        return 0;
    }
    if (pos + length > text.size())
        return 0;
    for (size_t i = 1; i < length; ++i) {
        unsigned next = byte(pos + i);
        if ((next & 0xC0) != 0x80)
            return 0;
        code = (code << 6) | (next & 0x3F);
    }
    bool surrogate = code >= 0xD800 && code <= 0xDFFF;
    if (code < minimum || surrogate || code > 0x10FFFF)
        return 0;
    return length;
}

} // namespace

wxString toWx(const std::string& utf8)
{
    // The toolkit's own conversion answers an empty string for any invalid
    // input; it is used only when it can be trusted.
    wxString strict = wxString::FromUTF8(utf8.data(), utf8.size());
    if (!strict.empty() || utf8.empty())
        return strict;
    wxString text;
    text.reserve(utf8.size());
    for (size_t pos = 0; pos < utf8.size();) {
        unsigned code = 0;
        size_t length = decodeSequence(utf8, pos, code);
        if (length == 0) {
            text += wxUniChar(replacementChar);
            ++pos;
        } else {
            text += wxUniChar(code);
            pos += length;
        }
    }
    return text;
}

std::string fromWx(const wxString& text)
{
    return text.utf8_string();
}
