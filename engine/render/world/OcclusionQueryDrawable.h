#pragma once
// Measures how much of a small model is on screen: a scene entity's drawable that, in scenes
// that ask for queries, queues in pass 8 a start drawable, the model and an end drawable, so
// that the drawing side wraps the model's draw in a hardware occlusion query. Results come
// frames later through the record's ring (OcclusionQueryPool.h); the caller reads the last
// count and the size of the target it was measured in.
//
//   auto* drawable = new zyn::OcclusionQueryDrawable(model, material);
//   ... the entity is drawn ...
//   if (drawable->GetTargetWidth() != 0xFFFF) use(drawable->GetVisiblePixels());
//   drawable->Release();   // through the device's deferred-release chain

#include <cstdint>

#include "engine/core/math/Matrix.h"
#include "engine/instance/drawing/Drawable.h"
#include "engine/render/passes/RenderDrawable.h"
#include "engine/render/resources/RenderResource.h"

namespace zyn {

class CommonMaterial;
class CommonRenderModelInstance;
struct OcclusionQueryRecord;

class OcclusionQueryDrawable final : public IDrawable, public RenderExternalResource {
 public:
  /// The pass the query and its model draw in (unsorted: drawn in the order added).
  static constexpr uint32_t kQueryPassMask = 0x100;
  /// The scene flag that asks for occlusion queries.
  static constexpr uint32_t kSceneQueriesFlag = 0x10;
  static constexpr uint32_t kLightMask = 4;

  /// The model's instance with the material on every group, and a record of the pool (none
  /// when the pool is full, and then nothing is measured).
  OcclusionQueryDrawable(RenderResource* model, CommonMaterial* material);
  ~OcclusionQueryDrawable() override;

  void QueueRelease() { RenderExternalResource::QueueRelease(); }

  void Release() override { QueueRelease(); }
  void GetBoundingVolume(BoundingVolume& out) override;
  uint32_t GetDrawFlags() override { return 0; }
  uint32_t GetKind() override { return 0; }
  uint32_t GetLightMask() override { return kLightMask; }
  uint32_t GetEntityMask() override { return ~0u; }
  void ShiftOrigin(const Vector3&) override {}
  bool SubmitSkinning(const Matrix&, const DrawFrame&) override { return false; }
  /// Main thread, while a scene is current (below).
  void Draw(const Matrix& world, const DrawFrame& frame) override;
  bool GetFocusPosition(Vector3&) override { return false; }

  uint32_t GetVisiblePixels() const { return visiblePixels_; }
  /// 0xFFFF each way until a result was measured with a colour target.
  uint32_t GetTargetWidth() const { return targetWidth_; }
  uint32_t GetTargetHeight() const { return targetHeight_; }
  OcclusionQueryRecord* GetRecord() const { return record_; }
  CommonRenderModelInstance* GetModelInstance() const { return instance_; }

 private:
  CommonRenderModelInstance* instance_;
  uint32_t visiblePixels_ = 0;
  uint32_t targetWidth_;
  uint32_t targetHeight_;
  OcclusionQueryRecord* record_;
};

/// Drawing side: collects the ready results of the record's ring, then begins the next query
/// when this frame issues one.
class StartOcclusionQueryDrawable final : public IRenderDrawable {
 public:
  StartOcclusionQueryDrawable(OcclusionQueryRecord* record, bool issue) : record(record), issue(issue) {}
  void Draw(uint32_t functionSet, IRenderDrawable* previous) override;

  OcclusionQueryRecord* const record;
  const bool issue;
};

/// Drawing side: ends the query the start drawable began and moves the ring on; a full ring
/// (results falling behind) slows the issue rate, up to every third frame.
class EndOcclusionQueryDrawable final : public IRenderDrawable {
 public:
  EndOcclusionQueryDrawable(OcclusionQueryRecord* record, bool issue) : record(record), issue(issue) {}
  void Draw(uint32_t functionSet, IRenderDrawable* previous) override;

  OcclusionQueryRecord* const record;
  const bool issue;
};

}  // namespace zyn
