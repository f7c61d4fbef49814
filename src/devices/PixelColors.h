#pragma once
// The colours the character-screen renderers draw with, as 0x00RRGGBB pixels.
#include <cstdint>

namespace pixel {
constexpr uint32_t black = 0x000000;
constexpr uint32_t grey = 0xC0C0C0; // a monochrome screen's text
constexpr uint32_t white = 0xFFFFFF;
constexpr uint32_t red = 0xFF0000;
constexpr uint32_t green = 0x00FF00;
constexpr uint32_t blue = 0x0000FF;
} // namespace pixel
