// The enciphered-file decoder over arbitrary bytes, and the cipher's round trip for them as plain data.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/cipher/enciphered_file.h"
#include "engine/cipher/keys.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string out;
    DecodeEncryptedFile({data, size}, kStateDocumentKey, out);
    DecodeEncryptedFile({data, size}, kConfigDocumentKey, out);

    const std::string_view plain(reinterpret_cast<const char*>(data), size);
    const auto file = EncodeEncryptedFile(plain, kHelpTextKey, [] { return 0; });
    if (!DecodeEncryptedFile(file, kHelpTextKey, out) || out != plain) std::abort();
    return 0;
}
