#pragma once
// A run of terrain batches of one material group as one pass-list entry, made per view by
// the terrain resource: the group's material applied for the pass, then the batches drawn
// indexed, runs that lie end to end in the index buffer and share a palette entry in one
// call, pixel constant 4 set to the palette entry whenever it changes.
//
//   auto* drawable = new (frameMemory) zyn::PCTerrainDrawable;
//   drawable->terrain = &buffers;  drawable->renderRecord = &groupRecord;
//   drawable->batches = batchPointers;  drawable->batchCount = n;
//   scene->AddDrawable(drawable, passMask, false);
//
// Lives one frame in frame memory. The terrain fills the records it points to.

#include <cstdint>

#include "engine/core/math/Vector.h"
#include "engine/render/passes/RenderDrawable.h"

namespace zyn {

class PCIndexBuffer;
class PCRenderDevice;
class PCVertexBuffer;
class VertexDecl;
struct LightSet;
struct MaterialInstance;

/// What a terrain resource hands the drawables of its groups: a vertex buffer and format per
/// vertex-buffer record, its index buffer and the palette its batches index.
struct PCTerrainBuffers {
  PCVertexBuffer* const* vertexBuffers = nullptr;
  const VertexDecl* const* formats = nullptr;
  uint32_t vertexBufferCount = 0;
  PCIndexBuffer* indices = nullptr;
  const Vector4* palette = nullptr;
  uint32_t paletteCount = 0;
};

/// One batch of a node as the draw reads it.
struct PCTerrainBatch {
  uint32_t firstIndex = 0;
  uint16_t indexCount = 0;  ///< triangles x 3
  uint16_t paletteEntry = 0;
};

/// A group's per-view render record, which the common front makes.
struct PCTerrainRenderRecord {
  uint16_t drawOrder = 0;
  uint16_t sortKey = 0;
  MaterialInstance* material = nullptr;
};

class PCTerrainDrawable final : public IRenderDrawable {
 public:
  /// The pixel register each run's palette entry goes to.
  static constexpr uint32_t kPaletteRegister = 4;
  /// The cull flags' mirrored winding.
  static constexpr uint32_t kCullMirrored = 2;

  /// Terrain has no default draw: passes without a routine leave it out.
  void Draw(uint32_t, IRenderDrawable*) override {}
  /// The device's routine for `pass`: the material's apply, then the batches. Returns the
  /// triangles drawn.
  uint32_t DrawInPass(uint32_t pass);
  /// The group's material (null without a render record).
  const MaterialInstance* GetMaterial() const;

  uint16_t drawFlags = 0;  ///< 2: the material's flag byte has bit 7; 0x400: group flag bit 7
  PCRenderDevice* device = nullptr;
  const void* view = nullptr;
  /// The group's data record (its address orders the drawables) and its vertex-buffer index.
  const void* group = nullptr;
  uint32_t vertexBufferIndex = 0;
  const PCTerrainRenderRecord* renderRecord = nullptr;
  const PCTerrainBatch* const* batches = nullptr;
  uint32_t batchCount = 0;
  uint32_t cullFlags = 0;  ///< the view's winding value | 4
  /// The node's near flag: drawn in the near depth slice without user clip planes.
  bool nearLayer = false;
  float lodWeight = 1.0f;
  const void* viewMatrices = nullptr;
  uint32_t viewWord = 0;
  const Vector4* sharedBlock = nullptr;  ///< the view's light environment
  const LightSet* lightSet = nullptr;
  const PCTerrainBuffers* terrain = nullptr;
};

}  // namespace zyn
