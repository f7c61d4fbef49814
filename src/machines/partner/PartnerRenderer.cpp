/*
 * Gives the base renderer the glyph set and colours of each cell: the attributes pick a set
 * number, which setOf turns into a pointer into the main or alternate font.
 */
#include "machines/partner/PartnerRenderer.h"

namespace {

constexpr uint32_t grey = 0xC0C0C0;
constexpr uint32_t black = 0x000000;

// A set that begins past the end of a short font is none, and its cells
// draw blank.
const uint8_t* setOf(const uint8_t* buffer, int size, int set, int setSize)
{
    // With sets of 1024 bytes, set 2 starts at 2048, so a 2048-byte font gives null for it.
    return buffer && set * setSize < size ? buffer + set * setSize : nullptr;
}

} // namespace

PartnerRenderer::PartnerRenderer()
{
    useRkFamilyFont();
    ltenFromNextChar = true;
    reverseFromNextChar = true;
    // Highlight and gpa stay with their own cell, unlike the two latched attributes above.
    highlightFromNextChar = false;
    gpaFromNextChar = false;
    reverseEnabled = true;
}

const uint8_t* PartnerRenderer::fontFor(bool gpa0, bool gpa1, bool highlight)
{
    return setOf(font, fontSize, fontSetOf(gpa0, gpa1, highlight), mainFontBankSize);
}

const uint8_t* PartnerRenderer::altFontFor(bool gpa0, bool gpa1, bool highlight)
{
    return setOf(altFont, altFontSize, fontSetOf(gpa0, gpa1, highlight), altFontBankSize);
}

uint32_t PartnerRenderer::fgColorFor(bool, bool, bool)
{
    return grey;
}

uint32_t PartnerRenderer::bgColorFor(bool, bool, bool)
{
    return black;
}
