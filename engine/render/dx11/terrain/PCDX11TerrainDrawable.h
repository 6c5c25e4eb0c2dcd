#pragma once
// What a terrain instance draws of one group in a frame's passes: a run of the group's
// batches (index ranges of its render terrain) with the instance's transform, drawn through
// the functions of drawable type 2 ("RenderTerrainDrawable"). Made in frame memory by the
// building side's queued terrain draws; neighbouring batches whose index ranges touch draw
// as one call.
//
//   uint32_t types = zyn::RegisterTerrainDrawableTypes(device);   // types 2 and 3, at construction
//   zyn::RenderDrawFunction draw = device->GetDrawFunction(2, functionSet);

#include <cstdint>

#include "engine/core/math/Matrix.h"
#include "engine/render/passes/RenderDrawable.h"

namespace zyn {

class CommonRenderDevice;
class CommonRenderTerrainInstance;
class PCDX11Material;
class PCDX11RenderTerrain;
class PCDX11StateManager;
class PCDX11StreamDecl;
struct TerrainBatch;
struct TerrainGroupRecord;

class PCDX11TerrainDrawable final : public IRenderDrawable {
 public:
  static constexpr uint16_t kTerrainType = 2;
  static constexpr uint16_t kPrimitiveType = 3;
  /// Bit 2 of every terrain drawable's draw flags; bit 1 is the front-face (mirrored) bit.
  static constexpr uint32_t kTerrainFlag = 0x4;
  static constexpr uint32_t kFrontFace = 0x2;
  /// maskA bits: the material's flags B bit 7, the group's flag bit 7.
  static constexpr uint16_t kMaskMaterialBit = 1u << 1;
  static constexpr uint16_t kMaskGroupBit = 1u << 10;

  /// Draws `count` batches (pointers into the terrain's batch lists, kept by the caller's
  /// frame memory) of `group`, placed by `transform` (the caller's, living the frame).
  PCDX11TerrainDrawable(CommonRenderTerrainInstance* instance, uint32_t group, const TerrainBatch* const* batches,
                        uint32_t count, uint32_t flags, const Matrix* transform);

  /// Terrain drawables are drawn only through the registered functions.
  void Draw(uint32_t, IRenderDrawable*) override {}
  bool Compare(uint32_t, IRenderDrawable*) override { return true; }

  /// Binds the group's vertex buffer, the layout and the terrain's index buffer and draws the
  /// batches, neighbours whose ranges touch as one call, twice (front faces culled, then back
  /// faces) when two-sided; answers the triangles drawn (0 without a layout or buffers).
  uint32_t DrawBatches(PCDX11StateManager* state, PCDX11StreamDecl* layout, bool twoSided) const;
  /// The group's material as the back end draws it, or null.
  PCDX11Material* GetMaterial() const;

  PCDX11RenderTerrain* terrain;
  CommonRenderTerrainInstance* instance;
  uint32_t group;
  const TerrainGroupRecord* record;
  const TerrainBatch* const* batches;
  uint32_t batchCount;
  uint32_t drawFlags;
  float viewDistance = 0.0f;
  const Matrix* transform;
  const void* lightSet = nullptr;
  const void* shadowResource = nullptr;
  const void* occlusion = nullptr;
  float fade = 1.0f;
};

/// Registers "RenderTerrainDrawable" for the terrain drawable (type 2) and again for the
/// primitive drawable (type 3), filling their function-table columns; answers the first id.
uint32_t RegisterTerrainDrawableTypes(CommonRenderDevice* device);

}  // namespace zyn
