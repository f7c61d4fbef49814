/*
 * SDL decodes the BMP and converts it to 32-bit pixels, which are copied without row padding into
 * a vector that outlives both surfaces.
 */
#pragma once
// Reading back a BMP screenshot as 0x00RRGGBB pixels, and a temporary file
// name for one.
#include <SDL.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

struct ScreenshotImage {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;
    // Unchecked, so x and y must lie inside the image: at width 320, (5, 2) reads index 645.
    uint32_t at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

inline std::string temporaryBmpName(const std::string& stem)
{
    // The process id keeps test programs running at once from sharing a file.
    return (std::filesystem::temp_directory_path() /
            ("kadmi-" + stem + "-" + std::to_string(getpid()) + ".bmp")).string();
}

// False when the file is missing or no BMP.
inline bool loadScreenshot(const std::string& fileName, ScreenshotImage& image)
{
    SDL_Surface* loaded = SDL_LoadBMP(fileName.c_str());
    if (!loaded)
        return false;
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGB888, 0);
    SDL_FreeSurface(loaded);
    if (!converted)
        return false;
    // A failed load or conversion returns before this, leaving the caller's image untouched.
    image.width = converted->w;
    image.height = converted->h;
    image.pixels.resize(static_cast<size_t>(image.width) * image.height);
    SDL_LockSurface(converted);
    for (int y = 0; y < image.height; ++y) {
        // Rows are pitch bytes apart, possibly more than width * 4, hence the byte arithmetic.
        const uint32_t* row =
            reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(converted->pixels) + y * converted->pitch);
        for (int x = 0; x < image.width; ++x)
            image.pixels[static_cast<size_t>(y) * image.width + x] = row[x] & 0x00FFFFFF;
    }
    SDL_UnlockSurface(converted);
    SDL_FreeSurface(converted);
    return true;
}
