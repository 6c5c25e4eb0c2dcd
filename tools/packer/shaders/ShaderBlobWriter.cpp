/*
 * Packs shader records into one blob, with a table of offsets in front. Offsets count from the
 * start of the blob, and records follow in entry order with no gaps between them. The same word
 * writer puts the kind word in front of a blob for streamed library data.
 */
#include "tools/packer/shaders/ShaderBlobWriter.h"

#include <cstring>

namespace packer {
namespace {

constexpr uint32_t kBlobHeaderBytes = 8;
constexpr uint32_t kBlobRecordHeaderBytes = 16;
constexpr int32_t kNoShaderEntry = -1;

void PutBlobWord(std::vector<uint8_t>& bytes, size_t at, uint32_t word) { std::memcpy(bytes.data() + at, &word, 4); }

}  // namespace

std::vector<uint8_t> WriteShaderBlob(const std::vector<std::optional<ShaderRecordSource>>& entries) {
  const uint32_t offsetBytes = static_cast<uint32_t>(entries.size() * 4);
  std::vector<uint8_t> bytes(kBlobHeaderBytes + offsetBytes);
  // The table's size is stored in bytes, so three entries give 12.
  PutBlobWord(bytes, 0, offsetBytes);
  for (size_t i = 0; i < entries.size(); ++i) {
    if (!entries[i]) {
      PutBlobWord(bytes, kBlobHeaderBytes + i * 4, static_cast<uint32_t>(kNoShaderEntry));
      continue;
    }
    const ShaderRecordSource& record = *entries[i];
    const size_t at = bytes.size();
    // Rounds up to a multiple of 4: 5 bytes of code take 8. The resize fills the padding with
    // zeros.
    const uint32_t codeBytes = static_cast<uint32_t>((record.code.size() + 3) & ~size_t{3});
    PutBlobWord(bytes, kBlobHeaderBytes + i * 4, static_cast<uint32_t>(at));
    bytes.resize(at + kBlobRecordHeaderBytes + codeBytes);
    PutBlobWord(bytes, at, record.firstWord);
    // The size includes the record's own header and the padding, so adding it to the record's
    // offset gives the end of the record.
    PutBlobWord(bytes, at + 4, kBlobRecordHeaderBytes + codeBytes);
    std::memcpy(bytes.data() + at + 8, &record.key, 8);
    if (!record.code.empty()) std::memcpy(bytes.data() + at + kBlobRecordHeaderBytes, record.code.data(), record.code.size());
  }
  // Known only after the last record; it covers the header and the offset table too.
  PutBlobWord(bytes, 4, static_cast<uint32_t>(bytes.size()));
  return bytes;
}

std::vector<uint8_t> WriteShaderLibraryData(uint32_t kindWord, const std::vector<uint8_t>& blob) {
  std::vector<uint8_t> bytes(4 + blob.size());
  PutBlobWord(bytes, 0, kindWord);
  if (!blob.empty()) std::memcpy(bytes.data() + 4, blob.data(), blob.size());
  return bytes;
}

}  // namespace packer
