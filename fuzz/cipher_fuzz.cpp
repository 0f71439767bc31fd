// The enciphered-file decoder over arbitrary bytes, and the cipher's round trip for them as plain data: under
// each of the game's keys and any filler, the bytes come back as they were, and a file with any one byte
// changed (one the input picks, and one of the CRC) is refused, or, inside a block of filler alone, gives
// the same bytes.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "engine/cipher/enciphered_file.h"
#include "engine/cipher/keys.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string out;
    DecodeEncryptedFile({data, size}, kStateDocumentKey, out);
    DecodeEncryptedFile({data, size}, kConfigDocumentKey, out);

    static const DesKey* const keys[] = {&kStateDocumentKey, &kConfigDocumentKey, &kHelpTextKey,
                                         &kClipFrameKey};
    const DesKey& key = *keys[size ? data[0] % 4 : 0];
    const std::string_view plain(reinterpret_cast<const char*>(data), size);
    // The padding's filler from the input's own bytes, read backwards.
    size_t next = size;
    const auto file = EncodeEncryptedFile(plain, key, [&] { return next ? data[--next] : 0; });
    if (!DecodeEncryptedFile(file, key, out) || out != plain) std::abort();

    uint32_t pick = 0;
    for (size_t i = 0; i < size && i < 4; ++i) pick = pick << 8 | data[i];
    const uint8_t flip = static_cast<uint8_t>(1 + (size ? data[size - 1] : 0) % 255);
    for (const size_t at : {static_cast<size_t>(pick % file.size()), file.size() - 1 - pick % 4}) {
        std::vector<uint8_t> changed = file;
        changed[at] ^= flip;
        std::string back;
        // Data of a multiple of 8 bytes ends in a block of random filler and a zero count, which no CRC
        // covers: a change there that still deciphers to a zero count must give the same data.
        const bool fillerBlock = size % 8 == 0 && at >= file.size() - 12 && at < file.size() - 4;
        if (DecodeEncryptedFile(changed, key, back) && (!fillerBlock || back != plain)) std::abort();
    }
    return 0;
}
