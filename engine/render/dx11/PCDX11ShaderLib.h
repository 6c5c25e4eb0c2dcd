#pragma once
// A shader library: the resource form of one shader table. Streamed libraries receive a
// 32-bit kind and a shader blob in chunks and build their table on the last chunk; built-in
// libraries are built directly over a blob of the program's read-only shader section.
//
//   PCDX11ShaderLib library(size, shaderManager, tessellation);
//   library.ReceiveData(chunk, offset, length, last);
//   PCDX11Shader* shader = library.GetTable() ? library.GetTable()->GetShader(0) : nullptr;
//   library->Release();   // destroyed with the render device's deferred releases

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/dx11/PCDX11RenderExternalResource.h"
#include "engine/render/dx11/PCDX11ShaderTable.h"
#include "engine/render/resources/IHighlightableResource.h"
#include "engine/render/resources/RenderResources.h"

namespace zyn {

/// Kind words of streamed library data.
constexpr uint32_t kShaderLibPixel = 1;
constexpr uint32_t kShaderLibVertex = 2;
constexpr uint32_t kShaderLibHull = 3;
constexpr uint32_t kShaderLibDomain = 4;
constexpr uint32_t kShaderLibCompute = 5;
constexpr uint32_t kShaderLibGeometry = 6;

/// The table kind of a kind word; false for an unknown word.
bool ShaderKindOfLibrary(uint32_t kindWord, PCDX11ShaderKind* kind);

class PCDX11ShaderLib final : public ShaderLibrary,
                              public IHighlightableResource,
                              public PCDX11RenderExternalResource {
 public:
  /// A streamed library of `size` bytes (kind word and blob); hull and domain shaders are lazy
  /// unless tessellation is on.
  PCDX11ShaderLib(size_t size, PCDX11ShaderManager* manager, bool tessellation);
  /// A library over a blob it does not copy; an unknown kind leaves no table.
  PCDX11ShaderLib(const uint8_t* blob, size_t size, uint32_t kindWord, PCDX11ShaderManager* manager, bool lazy);

  /// Copies a chunk into the staging buffer (a chunk that does not fit is dropped); on the last
  /// chunk builds the table (records copied) and frees the staging buffer.
  void ReceiveData(const uint8_t* source, size_t offset, size_t length, bool last);
  /// ReceiveData, as the loader hands over the section's bytes.
  void Fill(const uint8_t* bytes, uint32_t offset, uint32_t count, bool last) override {
    ReceiveData(bytes, offset, count, last);
  }
  /// Destroys the table and frees the staging buffer.
  void Unload();
  /// Goes on the render device's deferred-release chain (its shaders may be in a frame in flight).
  void Release() override { QueueRelease(); }
  /// The table, or null (not built yet, or an unknown kind).
  const PCDX11ShaderTable* GetTable() const { return table_.get(); }
  /// True while a staging buffer is held.
  bool HasStagingBuffer() const { return !staging_.empty(); }

 private:
  PCDX11ShaderManager* manager_;
  bool tessellation_ = false;
  std::vector<uint32_t> staging_;  // words, so that the blob inside is aligned
  size_t stagingBytes_ = 0;
  std::unique_ptr<PCDX11ShaderTable> table_;
};

}  // namespace zyn
