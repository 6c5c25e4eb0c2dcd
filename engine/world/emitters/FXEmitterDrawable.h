#pragma once
// The drawable of one live particle emitter: bounds, kind flags, passes and lighting from
// the emitter's state, and its particles drawn as mesh instances or quads of four styles,
// or put on the deferred list the game renderer draws later. At most 200 emitters get a
// mesh model instance of their own.
//
//   zyn::FXEmitterDrawable drawable(&emitter);      // made and destroyed with the emitter
//   drawable.Draw(world, frame);
//   zyn::DrawDeferredEmitters();  zyn::ClearDeferredEmitters();
//
// Main thread only.

#include <cstdint>
#include <memory>

#include "engine/instance/drawing/Drawable.h"
#include "engine/world/emitters/EmitterRecords.h"
#include "engine/world/emitters/EmitterRenderServices.h"
#include "engine/world/drawing/RenderModelObjects.h"

namespace zyn {

/// Counters of emitter drawing.
struct EmitterDrawStatistics {
  static constexpr int32_t kMaxMeshModels = 200;
  int32_t liveMeshModels = 0;
  uint32_t quads = 0;
  uint32_t batches = 0;
  uint32_t meshParticles = 0;
  uint32_t draws = 0;
};
EmitterDrawStatistics& GetEmitterDrawStatistics();

/// The quad styles.
enum class EmitterQuadStyle { kFixedAxis, kParticleAxis, kDirectionAligned, kTrail };

class FXEmitterDrawable final : public IDrawable {
 public:
  static constexpr uint32_t kKind = 4;
  static constexpr float kDefaultRadius = 500.0f;
  static constexpr uint32_t kLitKindFlags = 0x840;

  explicit FXEmitterDrawable(FxEmitter* emitter);
  ~FXEmitterDrawable() override;
  FXEmitterDrawable(const FXEmitterDrawable&) = delete;
  FXEmitterDrawable& operator=(const FXEmitterDrawable&) = delete;

  void Release() override {}
  void GetBoundingVolume(BoundingVolume& out) override;
  uint32_t GetDrawFlags() override;
  uint32_t GetKind() override { return kKind; }
  uint32_t GetLightMask() override;
  /// Nothing: the effects system places its emitters again.
  void ShiftOrigin(const Vector3&) override {}
  bool SubmitSkinning(const Matrix&, const DrawFrame&) override { return false; }
  void Draw(const Matrix& world, const DrawFrame& frame) override;
  bool GetFocusPosition(Vector3&) override { return false; }

  /// The emitter's lit colour from `count` lights.
  void Light(const FxLight* lights, int count);

  bool HasModelInstance() const { return modelInstance != nullptr; }
  EmitterProjector* GetProjector() const { return projector.get(); }

 private:
  void MakeProjector();
  void DrawMeshParticles();

  FxEmitter* emitter = nullptr;
  const char* meshSource = nullptr;
  std::unique_ptr<PlacedModelInstance> modelInstance;
  std::unique_ptr<RenderMatrixState> matrixState;
  std::unique_ptr<EmitterProjector> projector;
};

/// Draws an emitter's particles as quads of a style.
void DrawEmitterQuads(FxEmitter& emitter, EmitterQuadStyle style);
/// The emitters of kinds 2 and 3 with the deferred option put aside this frame.
void DrawDeferredEmitters();
void ClearDeferredEmitters();
uint32_t DeferredEmitterCount();
void DeferEmitter(FxEmitter& emitter);

}  // namespace zyn
