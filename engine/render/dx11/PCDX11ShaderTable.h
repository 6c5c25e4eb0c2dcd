#pragma once
// A shader table: one blob of shader records turned into an array of shared shader objects
// (null where an entry has no shader). Blob: offset-table size in bytes, blob size, then one
// signed offset per entry (-1: none), then the records.
//
//   PCDX11ShaderTable table(shaderManager, PCDX11ShaderKind::Pixel, blob, received, false, false);
//   PCDX11Shader* shader = table.GetShader(3);

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/render/dx11/PCDX11Shader.h"

namespace zyn {

class PCDX11ShaderManager;

/// Bytes before the offset table: its size and the blob's size.
constexpr uint32_t kShaderBlobHeaderBytes = 8;
constexpr int32_t kNoShaderOffset = -1;

class PCDX11ShaderTable {
 public:
  /// Builds the table over `size` received bytes. The offset-table size, the blob size, every
  /// offset and every record's size are checked against the bytes received: a blob whose
  /// header does not fit has no entries, an entry whose record does not fit has no shader.
  /// With `copy`, pixel and geometry tables first flip bit 0 of every odd entry's first word.
  PCDX11ShaderTable(PCDX11ShaderManager* manager, PCDX11ShaderKind kind, uint8_t* blob, size_t size, bool copy,
                    bool lazy);
  ~PCDX11ShaderTable();
  PCDX11ShaderTable(const PCDX11ShaderTable&) = delete;
  PCDX11ShaderTable& operator=(const PCDX11ShaderTable&) = delete;

  PCDX11ShaderKind Kind() const { return kind_; }
  uint32_t GetEntryCount() const { return static_cast<uint32_t>(shaders_.size()); }
  /// The shader of an entry, or null (no record, a refused record, or out of range).
  PCDX11Shader* GetShader(uint32_t entry) const { return entry < shaders_.size() ? shaders_[entry] : nullptr; }

 private:
  PCDX11ShaderManager* manager_;
  PCDX11ShaderKind kind_;
  std::vector<PCDX11Shader*> shaders_;
};

}  // namespace zyn
