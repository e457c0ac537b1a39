/*
 * Builds a complete PNG in memory from raw pixel rows and can save it to disk. Write gets the
 * bytes from Encode, which puts a filter byte before each row, wraps the rows in a zlib stream and
 * frames the result as chunks. Two checksums guard different layers: Adler-32 covers the unwrapped
 * row data, CRC-32 covers each chunk.
 */
#include "app/desktop/png_writer.h"

#include <algorithm>
#include <array>
#include <fstream>

namespace png {

uint32_t Crc32(const uint8_t* data, size_t size, uint32_t crc) {
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    // Inverting here and again on return lets a caller pass an earlier result as crc to continue
    // over more data.
    crc = ~crc;
    for (size_t i = 0; i < size; ++i) crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

uint32_t Adler32(const uint8_t* data, size_t size, uint32_t adler) {
    uint32_t a = adler & 0xFFFF, b = adler >> 16;
    for (size_t i = 0; i < size; ++i) {
        a = (a + data[i]) % 65521;
        b = (b + a) % 65521;
    }
    return (b << 16) | a;
}

namespace {
void put32(std::string& out, uint32_t v) {
    out += char(v >> 24);
    out += char(v >> 16);
    out += char(v >> 8);
    out += char(v);
}

// The length counts the body alone, while the CRC also covers the four type bytes.
void chunk(std::string& out, const char* type, const std::string& body) {
    put32(out, uint32_t(body.size()));
    std::string typed = std::string(type, 4) + body;
    out += typed;
    put32(out, Crc32(reinterpret_cast<const uint8_t*>(typed.data()), typed.size()));
}

// A zlib stream of stored deflate blocks.
std::string zlibStored(const std::string& raw) {
    // The two header bytes, read as 0x7801, must be a multiple of 31.
    std::string z = {char(0x78), char(0x01)};
    size_t pos = 0;
    do {
        // A stored block's length has 16 bits, so 70000 bytes become a block of 65535 flagged 0
        // and a last one of 4465 flagged 1.
        size_t n = std::min<size_t>(65535, raw.size() - pos);
        bool last = pos + n == raw.size();
        z += char(last ? 1 : 0);
        // Length and its complement go low byte first, unlike the big-endian put32 fields.
        z += char(n & 0xFF);
        z += char(n >> 8);
        z += char(~n & 0xFF);
        z += char((~n >> 8) & 0xFF);
        z.append(raw, pos, n);
        pos += n;
    } while (pos < raw.size());
    put32(z, Adler32(reinterpret_cast<const uint8_t*>(raw.data()), raw.size()));
    return z;
}
}  // namespace

std::string Encode(const uint8_t* pixels, int width, int height, int channels, int stride) {
    if (width <= 0 || height <= 0 || (channels != 3 && channels != 4)) return {};
    size_t rowBytes = size_t(width) * size_t(channels);
    if (stride <= 0) stride = int(rowBytes);

    std::string raw;
    raw.reserve((rowBytes + 1) * size_t(height));
    for (int y = 0; y < height; ++y) {
        raw += char(0);  // filter: none
        // Copies only the pixels: at width 3, RGB and stride 12, it takes 9 bytes and skips 3.
        raw.append(reinterpret_cast<const char*>(pixels + size_t(y) * size_t(stride)), rowBytes);
    }

    std::string ihdr;
    put32(ihdr, uint32_t(width));
    put32(ihdr, uint32_t(height));
    ihdr += char(8);                      // bit depth
    ihdr += char(channels == 4 ? 6 : 2);  // colour type: RGBA or RGB
    ihdr += std::string(3, char(0));      // compression, filter, interlace

    std::string out = "\x89PNG\r\n\x1a\n";
    chunk(out, "IHDR", ihdr);
    chunk(out, "IDAT", zlibStored(raw));
    chunk(out, "IEND", {});
    return out;
}

bool Write(const std::string& path, const uint8_t* pixels, int width, int height, int channels,
           int stride) {
    std::string data = Encode(pixels, width, height, channels, stride);
    // Rejected input returns before the open, which would truncate an existing file.
    if (data.empty()) return false;
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    if (!f) return false;
    f.write(data.data(), std::streamsize(data.size()));
    return bool(f);
}

}  // namespace png
