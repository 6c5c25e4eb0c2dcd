#pragma once
// A Direct3D 9 shader library: the resource form of one shader table. A streamed library
// receives a 32-bit kind (2 vertex shaders, anything else pixel shaders) and a table blob in
// pieces and builds its table on the last one, copying the records; a built-in library is
// built at once over a blob of the program's shader section, whose records stay in place.
// A streamed library given the device's warm-up asks for its pixel shaders to be drawn once
// with every light mask when its table is built, and takes the requests back when it unloads.
//
//   zyn::PCShaderLib library(size, &shaderManager, &warmUp);   // warm-up null: none asked
//   library.Fill(piece, offset, count, last);
//   if (library.GetTable() != nullptr) ...   // a library whose data was incomplete has none
//   library.Release();

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/dx9/PCShaderTable.h"
#include "engine/render/resources/IHighlightableResource.h"
#include "engine/render/resources/RenderResource.h"
#include "engine/render/resources/RenderResources.h"

namespace zyn {

class PCShaderManager;
class PCShaderWarmUp;

/// The kind word of a library of vertex shaders.
constexpr uint32_t kShaderLibVertexKind = 2;

class PCShaderLib final : public ShaderLibrary, public IHighlightableResource, public RenderExternalResource {
 public:
  /// A streamed library of `size` bytes (rounded down to whole words); `warmUp` (may be null)
  /// must outlive it.
  PCShaderLib(size_t size, PCShaderManager* shaders, PCShaderWarmUp* warmUp = nullptr);
  /// A library over a built-in blob it does not copy.
  PCShaderLib(uint8_t* blob, size_t size, bool pixel, PCShaderManager* shaders);
  ~PCShaderLib() override;

  /// Copies a piece into the data buffer at the offset; a piece that does not fit is refused
  /// and the library then builds no table. The last piece builds the table.
  void Fill(const uint8_t* bytes, uint32_t offset, uint32_t count, bool last) override;
  /// Deletes the table and frees the data.
  void Unload();
  /// The library goes: no Direct3D 9 frame can be drawing its shaders once the render
  /// device's deferred releases ran, and until a render device exists it goes at once.
  void Release() override;
  const PCShaderTable* GetTable() const { return table_.get(); }

 private:
  PCShaderManager* shaders_;
  PCShaderWarmUp* warmUp_ = nullptr;
  std::vector<uint32_t> data_;  // words, so the blob inside is aligned
  bool refused_ = false;
  std::unique_ptr<PCShaderTable> table_;
};

}  // namespace zyn
