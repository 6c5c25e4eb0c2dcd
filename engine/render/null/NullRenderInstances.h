#pragma once
// The least back end's model instances and terrain: their draws queue one recording drawable
// into the current scene's passes, which notes on the device, as the pass draws it, what it
// read (the instance, the group records of the draw, the function set and the instance count
// in force). So an instance can be followed from its draw through a pass:
//
//   zyn::NullRenderModelInstance instance(&model, &device);
//   instance.Draw(matrixState, 1.0f);                        // queued into the scene
//   scene->Draw(0, nullptr);                                 // the passes run
//   device.GetInstanceDraws()[0].records                     // what the draw read
//
// Both are released as back-end objects are: destroyed at the start of frame N + 2.

#include <cstdint>
#include <vector>

#include "engine/render/models/CommonRenderModelInstance.h"
#include "engine/render/resources/RenderResource.h"
#include "engine/render/terrain/RenderTerrain.h"

namespace zyn {

class NullRenderDevice;

/// One instance drawable drawn by a pass.
struct NullInstanceDraw {
  const void* instance;        ///< the model or terrain instance
  const void* records;         ///< the group records (GroupRecord or TerrainGroupRecord) the draw read
  uint32_t functionSet;
  uint32_t instanceCount;      ///< the instance count in force (0 before any was set)
  float weight;                ///< the model draw's weight (1 for terrain)
};

class NullRenderModelInstance final : public CommonRenderModelInstance, public RenderExternalResource {
 public:
  NullRenderModelInstance(CommonRenderModel* model, NullRenderDevice* device);

  uint32_t MatrixCount() const override { return 1; }
  uint32_t MeshFlags() const override;
  /// One material per group.
  uint32_t MaterialCount() const override;
  uint32_t MaterialPassWord(uint32_t material) const override;
  /// Queues the instance's drawable into the current scene's passes of its pass mask that its
  /// materials draw in, with this frame's group records.
  void Draw(IMatrixState& state, float weight) override;
  /// The same draw placed by one world matrix.
  void DrawWithMatrices(const Matrix& world, float weight) override;
  /// Queued for destruction at the start of the second frame from now.
  void Release() override;

 private:
  void QueueDrawable(float weight);

  CommonRenderModel* model_;
  NullRenderDevice* device_;
};

/// A common terrain over groups its owner keeps (the least back end loads no terrain data).
class NullRenderTerrain final : public CommonRenderTerrain, public RenderExternalResource {
 public:
  NullRenderTerrain(TerrainGroup* groups, uint32_t count, NullRenderDevice* device);

  /// Queues the instance's drawable into every pass of the current scene.
  void QueueLitDraw(IRenderTerrainInstance* instance, const TerrainDrawArgs& args) override;
  /// Counted on the device ("CollectTriangles").
  void CollectTriangles(IRenderTerrainInstance* instance, CapturedModel* model, const void* node) override;
  void Release() override;

 private:
  NullRenderDevice* device_;
};

}  // namespace zyn
