// Small images made in memory for the picture tests: animated GIFs of
// solid frames with chosen delays, and a 24-bit BMP of a ring pattern.
#pragma once

#include <windows.h>

#include <cstdint>
#include <vector>

#include "toolkit/base/Gdip.h"

// Palette of the test GIFs: frame n is drawn in colour n.
constexpr ARGB GifColors[] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFF00, 0xFF00FFFF};

// An 8 x 8 looping GIF with one solid frame per delay (hundredths of a
// second), frame n in GifColors[n]. The image data is stored without
// compression: 7-bit codes of 8 bits each, so every code is one byte and
// 64 literals stay far below the point where the code size would grow.
inline std::vector<unsigned char> SolidFramesGif(const std::vector<int>& delays) {
    std::vector<unsigned char> out;
    auto word = [&](int v) {
        out.push_back(static_cast<unsigned char>(v & 0xFF));
        out.push_back(static_cast<unsigned char>((v >> 8) & 0xFF));
    };
    const char* signature = "GIF89a";
    out.insert(out.end(), signature, signature + 6);
    word(8);
    word(8);
    out.push_back(0xF6);  // global table of 128 entries
    out.push_back(0);
    out.push_back(0);
    for (int i = 0; i < 128; ++i) {
        ARGB c = i < 5 ? GifColors[i] : 0xFF000000;
        out.push_back(static_cast<unsigned char>((c >> 16) & 0xFF));
        out.push_back(static_cast<unsigned char>((c >> 8) & 0xFF));
        out.push_back(static_cast<unsigned char>(c & 0xFF));
    }
    const unsigned char loop[] = {0x21, 0xFF, 0x0B, 'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E',
                                  '2', '.', '0', 0x03, 0x01, 0x00, 0x00, 0x00};
    out.insert(out.end(), loop, loop + sizeof(loop));
    for (size_t frame = 0; frame < delays.size(); ++frame) {
        const unsigned char control[] = {0x21, 0xF9, 0x04, 0x04};
        out.insert(out.end(), control, control + sizeof(control));
        word(delays[frame]);
        out.push_back(0);  // transparent index (unused)
        out.push_back(0);
        out.push_back(0x2C);
        word(0);
        word(0);
        word(8);
        word(8);
        out.push_back(0);
        out.push_back(7);   // minimum code size
        out.push_back(66);  // one sub-block: clear, 64 pixels, end
        out.push_back(128);
        for (int i = 0; i < 64; ++i) out.push_back(static_cast<unsigned char>(frame % 5));
        out.push_back(129);
        out.push_back(0);
    }
    out.push_back(0x3B);
    return out;
}

// Colours of the 20 x 20 ring image: 5 x 5 corners, edges 5 wide, a
// 10 x 10 centre.
constexpr ARGB RingCorner = 0xFFFF0000;
constexpr ARGB RingTopBottom = 0xFF00FF00;
constexpr ARGB RingSides = 0xFFFFFF00;
constexpr ARGB RingCentre = 0xFF0000FF;

inline ARGB RingColorAt(int x, int y) {
    const bool edgeX = x < 5 || x >= 15, edgeY = y < 5 || y >= 15;
    if (edgeX && edgeY) return RingCorner;
    if (edgeY) return RingTopBottom;
    if (edgeX) return RingSides;
    return RingCentre;
}

// The ring image as an uncompressed 24-bit BMP file.
inline std::vector<unsigned char> RingBmp() {
    constexpr int Size = 20, Stride = Size * 3;  // 60: already a multiple of 4
    std::vector<unsigned char> out(54 + Stride * Size, 0);
    auto put32 = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) out[at + i] = static_cast<unsigned char>(v >> (8 * i));
    };
    out[0] = 'B';
    out[1] = 'M';
    put32(2, static_cast<uint32_t>(out.size()));
    put32(10, 54);
    put32(14, 40);
    put32(18, Size);
    put32(22, Size);  // bottom-up
    out[26] = 1;
    out[28] = 24;
    for (int y = 0; y < Size; ++y) {
        for (int x = 0; x < Size; ++x) {
            ARGB c = RingColorAt(x, y);
            size_t at = 54 + static_cast<size_t>(Size - 1 - y) * Stride + x * 3;
            out[at] = static_cast<unsigned char>(c & 0xFF);
            out[at + 1] = static_cast<unsigned char>((c >> 8) & 0xFF);
            out[at + 2] = static_cast<unsigned char>((c >> 16) & 0xFF);
        }
    }
    return out;
}
