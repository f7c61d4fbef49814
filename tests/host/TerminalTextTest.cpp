#include <gtest/gtest.h>

#include <string>

#include "host/TerminalText.h"

namespace {

TEST(TerminalText, SpellsOutWhatATerminalWouldObey)
{
    struct Case {
        std::string text;
        std::string shown;
    };
    const Case cases[] = {
        {"File roms/rk86.rom, line 3 : ok\n\tnext", "File roms/rk86.rom, line 3 : ok\n\tnext"},
        // A file name that would clear the screen and retitle the window.
        {"Error loading file: a\x1B[2J\x1B]0;owned\x07.rk", "Error loading file: a\\x1B[2J\\x1B]0;owned\\x07.rk"},
        {std::string("nul\0cr\r\x7F", 8), "nul\\x00cr\\x0D\\x7F"},
        // The 8-bit CSI, raw and as UTF-8.
        {"\x9B" "31m", "\\x9B31m"},
        {"\xC2\x9B" "31m", "\\u009B31m"},
        // Letters of every length pass; broken, overlong and surrogate forms do not.
        {"\xD0\x9F\xD1\x80\xD0\xB8 \xE2\x82\xAC \xF0\x9F\x98\x80 \xC2\xA0", "\xD0\x9F\xD1\x80\xD0\xB8 \xE2\x82\xAC \xF0\x9F\x98\x80 \xC2\xA0"},
        {"\xD0", "\\xD0"},
        {"\xE2\x82", "\\xE2\\x82"},
        {"\xC0\xAF", "\\xC0\\xAF"},
        {"\xE0\x80\x9B", "\\xE0\\x80\\x9B"},
        {"\xED\xA0\x80", "\\xED\\xA0\\x80"},
        {"\xF4\x90\x80\x80", "\\xF4\\x90\\x80\\x80"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(terminalSafeText(c.text), c.shown) << c.shown;
}

} // namespace
