#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

// A minimal PNG encoder for screenshots: 8-bit RGB or RGBA, no compression
// (deflate "stored" blocks), so it needs no library.
namespace png {

uint32_t Crc32(const uint8_t* data, size_t size, uint32_t crc = 0);
uint32_t Adler32(const uint8_t* data, size_t size, uint32_t adler = 1);

// `channels` is 3 (RGB) or 4 (RGBA); `stride` is the bytes between rows (0: packed).
std::string Encode(const uint8_t* pixels, int width, int height, int channels, int stride = 0);
bool Write(const std::string& path, const uint8_t* pixels, int width, int height, int channels,
           int stride = 0);

}  // namespace png
