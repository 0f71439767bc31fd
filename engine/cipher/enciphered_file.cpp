/*
 * Reads and writes enciphered data files: the CBC ciphertext of the data followed by the CRC-32 of
 * the plain data. Encoding enciphers first and then appends the checksum; decoding checks the
 * length, deciphers and compares the checksum before touching out. Loading reads a size-bounded
 * regular file and decodes it. Saving refuses data whose file would pass kMaxEncipheredFileBytes
 * and otherwise hands the encoded bytes to ReplaceFile.
 */
#include "engine/cipher/enciphered_file.h"

#include <cstdio>
#include <memory>

#include "engine/cipher/crc32.h"
#include "engine/file/replace_file.h"
#include "platform/file_read.h"

std::vector<uint8_t> EncodeEncryptedFile(std::string_view data, const DesKey& key,
                                         const FillerSource& filler) {
    const std::span<const uint8_t> plain(reinterpret_cast<const uint8_t*>(data.data()), data.size());
    std::vector<uint8_t> file = EncipherBuffer(plain, key, filler);
    // The CRC covers the plaintext, so a wrong key that still yields a count byte of 0..7 is
    // caught by the comparison in DecodeEncryptedFile.
    const uint32_t crc = Crc32Compute(plain);
    // Low byte first: a CRC of 0x11223344 gives the trailer 44 33 22 11.
    for (int i = 0; i < 4; ++i) file.push_back(static_cast<uint8_t>(crc >> (8 * i)));
    return file;
}

bool DecodeEncryptedFile(std::span<const uint8_t> file, const DesKey& key, std::string& out) {
    // Only whole blocks, at least one, before the trailer: anything else was never written by a save.
    if (file.size() < 12 || (file.size() - 4) % 8 != 0) return false;
    const std::span<const uint8_t> cipher = file.first(file.size() - 4);
    std::vector<uint8_t> plain;
    if (!DecipherBuffer(cipher, key, plain)) return false;
    const uint8_t* t = file.data() + cipher.size();
    const uint32_t stored =
        uint32_t{t[0]} | uint32_t{t[1]} << 8 | uint32_t{t[2]} << 16 | uint32_t{t[3]} << 24;
    if (stored != Crc32Compute(plain)) return false;
    out.assign(plain.begin(), plain.end());
    return true;
}

bool LoadEncryptedFile(const std::filesystem::path& path, std::string& out, const DesKey& key,
                       size_t maxFileBytes) {
    // Anything but a regular file (a FIFO would block the read for ever) is no document of ours.
    std::vector<uint8_t> bytes;
    if (!platform::ReadRegularFile(path, maxFileBytes, bytes)) return false;
    return DecodeEncryptedFile(bytes, key, out);
}

namespace {

bool SaveEncrypted(const std::filesystem::path& path, std::string_view data, const DesKey& key,
                   const FillerSource& filler, std::error_code& error) {
    // Never write what the load would refuse: the old file stays instead.
    if (CipherLength(data.size()) + 4 > kMaxEncipheredFileBytes) {
        error = std::make_error_code(std::errc::file_too_large);
        return false;
    }
    return ReplaceFile(path, EncodeEncryptedFile(data, key, filler), error);
}

}  // namespace

bool SaveEncryptedFile(const std::filesystem::path& path, std::string_view data, const DesKey& key,
                       const FillerSource& filler) {
    std::error_code error;
    // This overload drops the reason for a failure.
    return SaveEncrypted(path, data, key, filler, error);
}

bool SaveEncryptedFile(const std::filesystem::path& path, std::string_view data, const DesKey& key,
                       std::error_code& error) {
    // The filler here is always DefaultFiller.
    return SaveEncrypted(path, data, key, DefaultFiller, error);
}
