#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/cipher/des.h"

class OBitmap;

// Larger than any picture of the game; a header claiming more is refused before anything is allocated.
inline constexpr int kMaxJpegSide = 4096;

// Decode a JPEG into bitmap. A bitmap of the picture's size is overwritten in place (also inside a shared
// section); any other is re-created at the picture's size in a section of its own. Greyscale comes out as
// three equal channels; CMYK and other layouts are refused. False on any error, also one after the last
// row, with the bitmap left as it was. Data that ends early decodes as far as it goes and still gives true,
// unless a Huffman-coded picture has more pixels than its bytes could plausibly hold (a few thousand a
// byte): that is refused after the header, before anything is allocated. The work is bounded too: each
// scan is charged a pass over the blocks of its components as it starts, and the scan that takes the
// decode past a few passes over the whole picture plus an allowance for each byte of the stream is
// refused before it is decoded. The decoded rows and a re-created bitmap are charged to the current
// picture budget (the program's without one); a file refused for the budget is said so in a line of its own.
// The library's messages are said in one line per call, or per JpegMessages that is alive.
bool LoadJpegMemory(OBitmap& bitmap, const uint8_t* block, size_t length);
bool LoadJpegFile(OBitmap& bitmap, const std::string& path);

// While the first one on a thread lives, the decoder's messages on that thread are gathered (also those
// of nested ones); when it ends it writes one line to standard error for all of them: the source, the
// first message and how many more there were. Nothing when there were none.
class JpegMessages {
  public:
    explicit JpegMessages(std::string source);
    ~JpegMessages();
    JpegMessages(const JpegMessages&) = delete;
    JpegMessages& operator=(const JpegMessages&) = delete;
    void Add(const char* text) noexcept;

  private:
    std::string source_;
    bool saying_;  // the first on its thread
    char first_[200] = {};
    int count_ = 0;
};

// A JPEG frame of a clip file: the stored bytes are the enciphered stream. False unless they decipher to
// exactly plainLength bytes (not 0) and those decode.
bool LoadEncipheredJpeg(OBitmap& bitmap, const uint8_t* stored, size_t storedLength, size_t plainLength,
                        const DesKey& key);

// The encoder's scans: one sequential scan; the usual progressive set; progressive with one scan per
// component, coefficient and bit, more than the decoder takes from one picture; or progressive with a
// given number of such scans (a first one of every DC coefficient, then the coefficients in order, each
// taking up to 11 scans of its bits).
enum class JpegScans { Sequential, Progressive, TooMany, Many };
inline constexpr int kMaxJpegScans = 500;

// How the encoder writes a picture. scanCount is JpegScans::Many's, from 2 up to 1 + 693 per component.
struct JpegEncoding {
    JpegScans scans = JpegScans::Sequential;
    bool optimized = false;   // Huffman tables made for the picture instead of the standard ones
    bool arithmetic = false;  // arithmetic coding instead of Huffman
    int scanCount = 0;
};

// JPEG encoding for the data builder and tests. pixels: rows from the top, components bytes per pixel
// (1 grey, 3 red-green-blue, 4 CMYK); quality 1..100.
bool EncodeJpeg(const uint8_t* pixels, int width, int height, int components, int quality,
                std::vector<uint8_t>& out, JpegScans scans = JpegScans::Sequential);
bool EncodeJpeg(const uint8_t* pixels, int width, int height, int components, int quality,
                std::vector<uint8_t>& out, const JpegEncoding& how);
bool EncodeJpeg(const OBitmap& bitmap, int quality, std::vector<uint8_t>& out);

// What the memory data source hands the decoder on each of its first fills (so its end-of-data behaviour
// can be checked without a decoder in between).
std::vector<std::vector<uint8_t>> JpegSourceFills(const uint8_t* block, size_t length, int fills);
