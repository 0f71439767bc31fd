#pragma once
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "engine/cipher/des.h"

// An enciphered file is the ciphertext of its data followed by the CRC-32 of the plain data (4 bytes,
// little-endian). No header.

std::vector<uint8_t> EncodeEncryptedFile(std::string_view data, const DesKey& key,
                                         const FillerSource& filler = DefaultFiller);
// True and out replaced by the data when the bytes are a well-formed file for this key; out untouched
// otherwise.
bool DecodeEncryptedFile(std::span<const uint8_t> file, const DesKey& key, std::string& out);

// Documents and help texts are a few kilobytes; a file larger than this is not one of ours.
inline constexpr size_t kMaxEncipheredFileBytes = size_t{64} << 20;

// False, with out untouched, for a file that is missing, not a regular file, larger than maxFileBytes or not
// well formed for the key.
bool LoadEncryptedFile(const std::filesystem::path& path, std::string& out, const DesKey& key,
                       size_t maxFileBytes = kMaxEncipheredFileBytes);
// Replaces the file as ReplaceFile does. False when any step fails (the old file then stays as it was),
// and for data the load would refuse as too large.
bool SaveEncryptedFile(const std::filesystem::path& path, std::string_view data, const DesKey& key,
                       const FillerSource& filler = DefaultFiller);
// The same, saying why it failed.
bool SaveEncryptedFile(const std::filesystem::path& path, std::string_view data, const DesKey& key,
                       std::error_code& error);
