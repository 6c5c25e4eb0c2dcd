#pragma once
// A Direct3D 9 shader table: a blob of an offset table and shader records, each entry
// turned into a shader shared by key through the shader manager. Materials pick shaders by
// entry index.
//
//   zyn::PCPixelShaderTable table(blob, size, true, &shaderManager);
//   zyn::PCShader* shader = table.GetShader(3);   // null for an empty or broken entry
//
// Blob (little-endian words): bytes of the offset table (4 per entry), bytes of the blob, then
// each entry's record offset from the blob's start or 0xFFFFFFFF for an empty entry. A
// record: a first word, its length (16-bit, header included), a 16-bit word, the 64-bit key,
// then the shader code. The blob comes from loaded data: an entry whose record does not lie
// inside the blob, is shorter than its header or holds no valid shader code of the table's
// stage holds no shader, and the entry count is bounded by the blob.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/render/dx9/PCShader.h"

namespace zyn {

class PCShaderManager;

/// The offset of an empty entry.
constexpr uint32_t kEmptyShaderEntry = 0xFFFFFFFFu;
/// Bytes before the offset table.
constexpr uint32_t kShaderTableHeaderBytes = 8;

class PCShaderTable {
 public:
  virtual ~PCShaderTable();
  PCShaderTable(const PCShaderTable&) = delete;
  PCShaderTable& operator=(const PCShaderTable&) = delete;

  uint32_t GetCount() const { return static_cast<uint32_t>(shaders_.size()); }
  /// The shader of an entry; null for an empty or broken entry or an index past the last.
  PCShader* GetShader(uint32_t entry) const { return entry < shaders_.size() ? shaders_[entry] : nullptr; }
  bool IsPixel() const { return pixel_; }

 protected:
  /// `blob` is changed in place when a pixel table copies its records.
  PCShaderTable(bool pixel, uint8_t* blob, size_t size, bool copyRecords, PCShaderManager* shaders);

 private:
  /// The entry's record when it lies inside the blob and holds valid code, else null.
  uint8_t* CheckedRecord(uint32_t entry) const;

  bool pixel_;
  uint8_t* blob_;
  size_t size_;
  bool copyRecords_;
  PCShaderManager* manager_;
  std::vector<PCShader*> shaders_;
};

class PCVertexShaderTable final : public PCShaderTable {
 public:
  PCVertexShaderTable(uint8_t* blob, size_t size, bool copyRecords, PCShaderManager* shaders)
      : PCShaderTable(false, blob, size, copyRecords, shaders) {}
};

class PCPixelShaderTable final : public PCShaderTable {
 public:
  /// With `copyRecords` bit 0 of each entry's first record word is flipped by the entry's
  /// parity first, in place.
  PCPixelShaderTable(uint8_t* blob, size_t size, bool copyRecords, PCShaderManager* shaders)
      : PCShaderTable(true, blob, size, copyRecords, shaders) {}
};

}  // namespace zyn
