/*
 * Validates a blob of shader records and resolves each usable entry to a shader from the manager.
 * Each filled entry holds one reference, which the destructor gives back, and both directions
 * update the manager's counters for the kind. The manager must therefore outlive the table.
 */
#include "engine/render/dx11/PCDX11ShaderTable.h"

#include <algorithm>
#include <cstring>

#include "engine/render/dx11/PCDX11ShaderManager.h"

namespace zyn {
namespace {

uint32_t WordAt(const uint8_t* blob, size_t at) {
  uint32_t word;
  std::memcpy(&word, blob + at, sizeof(word));
  return word;
}

/// The bytes of the blob that can be trusted: its stated size when it is within what was
/// received and holds the offset table, else 0.
size_t CheckedBlobBytes(const uint8_t* blob, size_t size) {
  if (blob == nullptr || size < kShaderBlobHeaderBytes) return 0;
  const uint32_t offsetBytes = WordAt(blob, 0);
  const uint32_t blobBytes = WordAt(blob, 4);
  if (offsetBytes % 4 != 0 || blobBytes > size) return 0;
  // The sum is done in 64 bits because an offset-table size near the 32-bit limit would wrap:
  // 0xFFFFFFFC plus 8 would come out as 4.
  if (uint64_t{kShaderBlobHeaderBytes} + offsetBytes > blobBytes) return 0;
  return blobBytes;
}

bool RecordFits(const uint8_t* blob, size_t blobBytes, uint32_t firstRecord, int32_t offset) {
  // Rejects the -1 of an empty entry and offsets that point into the header or offset table. With
  // three entries the table takes 12 bytes, so records start at byte 20 or later.
  if (offset < 0 || static_cast<uint32_t>(offset) < firstRecord) return false;
  const size_t at = static_cast<size_t>(offset);
  if (at + kShaderRecordHeaderBytes > blobBytes) return false;
  const uint32_t recordBytes = WordAt(blob, at + 4);
  return recordBytes >= kShaderRecordHeaderBytes && at + recordBytes <= blobBytes;
}

}  // namespace

PCDX11ShaderTable::PCDX11ShaderTable(PCDX11ShaderManager* manager, PCDX11ShaderKind kind, uint8_t* blob, size_t size,
                                     bool copy, bool lazy)
    : manager_(manager), kind_(kind) {
  const size_t blobBytes = CheckedBlobBytes(blob, size);
  if (blobBytes == 0) return;
  const uint32_t offsetBytes = WordAt(blob, 0);
  const uint32_t count = offsetBytes / 4;
  const uint32_t firstRecord = kShaderBlobHeaderBytes + offsetBytes;
  // Entries skipped below stay null, so entry numbers keep matching the blob's offsets.
  shaders_.assign(count, nullptr);
  std::vector<int32_t> offsets(count);
  if (count != 0) std::memcpy(offsets.data(), blob + kShaderBlobHeaderBytes, offsetBytes);
  const bool flips = copy && (kind == PCDX11ShaderKind::Pixel || kind == PCDX11ShaderKind::Geometry);
  for (uint32_t i = 0; i < count && flips; ++i) {
    if (!RecordFits(blob, blobBytes, firstRecord, offsets[i])) continue;
    // The flip is written into the blob before the lookup loop, so duplicated records carry it.
    // Even entries are XORed with 0 and stay unchanged. The key starts at byte 8 and is not
    // affected by this word.
    const uint32_t first = WordAt(blob, static_cast<size_t>(offsets[i])) ^ (i & 1u);
    std::memcpy(blob + offsets[i], &first, sizeof(first));
  }
  ShaderKindCounters& counters = manager_->Counters(kind);
  for (uint32_t i = 0; i < count; ++i) {
    if (!RecordFits(blob, blobBytes, firstRecord, offsets[i])) continue;
    bool created = false;
    const size_t at = static_cast<size_t>(offsets[i]);
    PCDX11Shader* shader = manager_->FindOrCreate(kind, blob + at, blobBytes - at, copy, true, lazy, &created);
    if (shader == nullptr) continue;
    // Counts entries, not objects: two entries with the same key add two references but one
    // distinct object.
    ++counters.tableReferences;
    counters.mostReferences = std::max(counters.mostReferences, counters.tableReferences);
    if (created) ++counters.distinctObjects;
    shaders_[i] = shader;
  }
}

PCDX11ShaderTable::~PCDX11ShaderTable() {
  ShaderKindCounters& counters = manager_->Counters(kind_);
  for (PCDX11Shader* shader : shaders_) {
    if (shader == nullptr) continue;
    --counters.tableReferences;
    // Releases once per entry, so a shader used by several entries is destroyed only when its last
    // reference goes.
    if (manager_->ReleaseShader(shader)) --counters.distinctObjects;
  }
}

}  // namespace zyn
