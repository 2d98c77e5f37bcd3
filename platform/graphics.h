// The 640x200 two-colour graphics screen.
#pragma once
#include <cstdint>
#include <string>

namespace tvk {

constexpr int kPicWidth = 640;
constexpr int kPicHeight = 200;
constexpr int kPicRowBytes = kPicWidth / 8;

// One bit per pixel, rows from the top, the leftmost pixel in bit 7.
struct Picture {
    uint8_t bits[kPicHeight][kPicRowBytes] = {};
    bool Get(int x, int y) const {
        return x >= 0 && x < kPicWidth && y >= 0 && y < kPicHeight &&
               (bits[y][x >> 3] & (0x80 >> (x & 7)));
    }
    void Set(int x, int y) {
        if (x >= 0 && x < kPicWidth && y >= 0 && y < kPicHeight) bits[y][x >> 3] |= uint8_t(0x80 >> (x & 7));
    }
};

class Graphics {
public:
    virtual ~Graphics() = default;
    // Switch from the text screen to the graphics screen (blank).
    virtual void Enter() = 0;
    // Show the picture as it stands now.
    virtual void Show(const Picture& pic) = 0;
    // Keep a copy of a captured picture outside the program (a PNG file
    // beside the archive for the real screen).
    virtual void Keep(const Picture& pic) = 0;
    // Back to the text screen, which is shown again from the console model.
    virtual void Leave() = 0;
};

}  // namespace tvk
