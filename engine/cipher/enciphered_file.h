#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/cipher/des.h"

// An enciphered file is the ciphertext of its data followed by the CRC-32 of the plain data (4 bytes,
// little-endian). No header.

std::vector<uint8_t> EncodeEncryptedFile(std::string_view data, const DesKey& key,
                                         const FillerSource& filler = DefaultFiller);
// True and out replaced by the data when the bytes are a well-formed file for this key; out untouched
// otherwise.
bool DecodeEncryptedFile(std::span<const uint8_t> file, const DesKey& key, std::string& out);

bool LoadEncryptedFile(const std::filesystem::path& path, std::string& out, const DesKey& key);
// Writes a file beside the target and renames it over, so a crash or a full disk never leaves a half file.
// The file beside it is created under a name of its own (never one that exists), so two saves into one
// folder never publish each other's half-written file. Through a symbolic link the save goes to the file
// it names, in that file's folder. False when any step fails (the old file then stays as it was), and for
// data the load would refuse as too large.
bool SaveEncryptedFile(const std::filesystem::path& path, std::string_view data, const DesKey& key,
                       const FillerSource& filler = DefaultFiller);

// The suffix after the target's name for one attempt at the temp file: ".<random hex>.tmp" by default.
// Tests set a fixed one to block the name; an empty function restores the default.
void SetTempSuffixSource(std::function<std::string()> source);
