/*
 * Turns a loaded blob into an array of shared shaders in three passes: check every record, flip
 * the parity bits of copied pixel records, then fetch each shader from the manager. A broken entry
 * stays null and keeps its index, so the other entries do not shift. The destructor returns
 * exactly the references the constructor took.
 */
#include "engine/render/dx9/PCShaderTable.h"

#include <algorithm>
#include <cstring>

#include "engine/render/dx9/PCShaderManager.h"
#include "platform/d3d/RecordingShader9.h"

namespace zyn {
namespace {


uint32_t WordAt(const uint8_t* bytes) {
  uint32_t word = 0;
  std::memcpy(&word, bytes, kShaderWordBytes);
  return word;
}

}  // namespace

PCShaderTable::PCShaderTable(bool pixel, uint8_t* blob, size_t size, bool copyRecords, PCShaderManager* shaders)
    : pixel_(pixel), blob_(blob), size_(size), copyRecords_(copyRecords), manager_(shaders) {
  if (size_ < kShaderTableHeaderBytes) return;
  const size_t fitting = (size_ - kShaderTableHeaderBytes) / kShaderWordBytes;
  // The stored byte count is capped by what fits: a 100-byte blob has room for (100 - 8) / 4 = 23
  // entries, even if its header claims 400 bytes, or 100 entries.
  shaders_.assign(std::min<size_t>(WordAt(blob_) / kShaderWordBytes, fitting), nullptr);
  std::vector<uint8_t*> records(shaders_.size(), nullptr);
  // All records are checked before the next pass changes a byte, so each one is judged on the blob
  // as loaded.
  for (uint32_t i = 0; i < shaders_.size(); ++i) records[i] = CheckedRecord(i);
  if (pixel_ && copyRecords_) {
    for (uint32_t i = 0; i < records.size(); ++i) {
      if (records[i] != nullptr) records[i][0] ^= static_cast<uint8_t>(i & 1);
    }
  }
  for (uint32_t i = 0; i < records.size(); ++i) {
    if (records[i] == nullptr) continue;
    bool created = false;
    if (pixel_) {
      manager_->peakPixelReferences = std::max(manager_->peakPixelReferences, ++manager_->pixelReferences);
      shaders_[i] = manager_->FindOrCreatePixelShader(records[i], copyRecords_, true, &created);
      if (created) ++manager_->uniquePixelShaders;
    } else {
      manager_->peakVertexReferences = std::max(manager_->peakVertexReferences, ++manager_->vertexReferences);
      shaders_[i] = manager_->FindOrCreateVertexShader(records[i], copyRecords_, true, &created);
      if (created) ++manager_->uniqueVertexShaders;
    }
  }
}

uint8_t* PCShaderTable::CheckedRecord(uint32_t entry) const {
  const uint32_t offset = WordAt(blob_ + kShaderTableHeaderBytes + static_cast<size_t>(entry) * kShaderWordBytes);
  // offset > size_ is tested first so that size_ - offset cannot wrap. With 100 bytes and offset
  // 90, only 10 remain, too few for a 16-byte record header.
  if (offset == kEmptyShaderEntry || offset > size_ || size_ - offset < kShaderRecordHeaderBytes) return nullptr;
  uint8_t* record = blob_ + offset;
  const uint32_t length = ReadShaderRecordLength(record);
  if (length < kShaderRecordHeaderBytes || length > size_ - offset) return nullptr;
  const bool valid = platform::d3d::IsValidShaderCode9(pixel_, record + kShaderRecordHeaderBytes,
                                                      length - kShaderRecordHeaderBytes);
  return valid ? record : nullptr;
}

// The blob is not read here, only the shaders and the manager, which must therefore outlive the
// table.
PCShaderTable::~PCShaderTable() {
  for (PCShader* shader : shaders_) {
    if (shader == nullptr) continue;
    if (pixel_) {
      --manager_->pixelReferences;
      if (ReleaseShader(shader, manager_->GetBuckets(true))) --manager_->uniquePixelShaders;
    } else {
      --manager_->vertexReferences;
      if (ReleaseShader(shader, manager_->GetBuckets(false))) --manager_->uniqueVertexShaders;
    }
  }
}

}  // namespace zyn
