#pragma once
// Writes a shader blob: the offset-table size, the blob size, one offset per entry (-1 for an
// entry without a shader), then the 16-byte-headed records (first word, size, 64-bit key,
// code). Streamed library data is a 32-bit kind word followed by one blob.
//
//   std::vector<uint8_t> blob = packer::WriteShaderBlob({packer::ShaderRecordSource{0xBAADF00D, key, code},
//                                                         std::nullopt});

#include <cstdint>
#include <optional>
#include <vector>

namespace packer {

/// The first word of the built-in section's records.
constexpr uint32_t kShaderRecordFirstWord = 0xBAADF00Du;

struct ShaderRecordSource {
  uint32_t firstWord;
  uint64_t key;
  std::vector<uint8_t> code;  // padded to a word in the blob
};

/// The blob of the entries (nullopt: no shader).
std::vector<uint8_t> WriteShaderBlob(const std::vector<std::optional<ShaderRecordSource>>& entries);
/// Streamed library data: the kind word, then the blob.
std::vector<uint8_t> WriteShaderLibraryData(uint32_t kindWord, const std::vector<uint8_t>& blob);

}  // namespace packer
