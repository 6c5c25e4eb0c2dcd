#pragma once
// What the emitter drawable needs of the scene, the render device, the game renderer and the
// effects system: projector captures, the shared vertex batch and single quads, techniques
// of the offscreen-alpha effect, light evaluation, colour combining and the particle
// orientation. The render and effects layers install the real one; the least one draws
// nothing.
//
//   zyn::ScopedService<zyn::EmitterRenderServices> use(zyn::EmitterRenderServicesSlot(), fake);

#include <cstdint>

#include "engine/core/math/Matrix.h"
#include "engine/core/math/Vector.h"
#include "engine/core/statics/Service.h"
#include "engine/world/emitters/EmitterRecords.h"

namespace zyn {

class PlacedModelInstance;

/// The technique quads draw with when nothing picks another.
inline constexpr uint32_t kDefaultEmitterTechnique = 48827;

/// A scene capture of a projector emitter.
class EmitterProjector {
 public:
  virtual ~EmitterProjector() = default;
};

/// A batched quad vertex (48 bytes, the batch formats' layout).
struct EmitterBatchVertex {
  uint32_t colour;
  float position[3];
  float uv[2];
  float axis0[3];
  float axis1[3];
};
static_assert(sizeof(EmitterBatchVertex) == 48);

/// A vertex of a quad drawn at once (48 bytes).
struct EmitterQuadVertex {
  float position[3];
  uint32_t colour;
  float uv[2];
  float axis0[3];
  uint32_t padding[3];
};
static_assert(sizeof(EmitterQuadVertex) == 48);

/// The parameters a batch sets on the device.
struct EmitterDrawParameters {
  uint32_t format = 0;
  const void* material = nullptr;
  uint32_t technique = 0;
  Vector4 constants[2] = {};
};

class EmitterRenderServices {
 public:
  virtual ~EmitterRenderServices() = default;
  /// Creates the game renderer when it does not exist yet.
  virtual void EnsureGameRender() = 0;
  /// True when the game renderer's current settings draw emitters in every pass.
  virtual bool DrawsInEveryPass() = 0;
  /// True when `handle` still names a live instance.
  virtual bool IsInstanceLive(uint32_t handle) = 0;
  /// Copies the host's eight material parameter blocks into the model when the host has an
  /// instance drawable.
  virtual void CopyHostMaterialParameters(const void* host, PlacedModelInstance& model) = 0;
  /// The scene renders the entities in the frustum of `basis` into a new capture.
  virtual EmitterProjector* CreateProjector(const Matrix& basis, float nearDistance, float range, float angle) = 0;
  virtual void DrawProjector(EmitterProjector& projector, const void* material) = 0;
  /// A light's contribution at `position` with `normal`.
  virtual Vector4 EvaluateLight(const FxLight& light, const Vector3& position, const Vector3& normal) = 0;
  /// The effects system's colour combine of mode 1, 2 or 3.
  virtual Vector4 CombineColour(uint8_t mode, const Vector4& colour, const Vector4& lit) = 0;
  /// The effects system's orientation of a particle's first axis.
  virtual Vector3 OrientAxis(const Vector3& offset, float length, const Vector3& meanDirection) = 0;
  /// The depth of `position` in the view.
  virtual float ViewDepth(const Vector3& position) = 0;
  /// True when the offscreen-alpha effect is set up (first) and also not suppressed and
  /// allowed in the current view (second).
  virtual bool IsOffscreenAlphaSetUp() = 0;
  virtual bool IsOffscreenAlphaUsable() = 0;
  /// Technique `index` of the offscreen-alpha effect, marked as used for the frame.
  virtual uint32_t TakeOffscreenAlphaTechnique(int index) = 0;
  /// Opens the shared batch for an emitter with a vertex format word (clears its counters).
  virtual void OpenBatch(uint32_t format, const FxEmitter& emitter) = 0;
  /// A dynamic vertex buffer of `vertexCount` vertices and the device's draw parameters.
  virtual void PrepareBatchBuffer(uint32_t vertexCount, const EmitterDrawParameters& parameters) = 0;
  virtual void CopyPrebuiltVertices(const void* vertices, uint32_t vertexCount) = 0;
  virtual void AppendBatchQuad(const EmitterBatchVertex (&vertices)[4]) = 0;
  /// Submits the batch's quads so far (whole batch) or its last quad (one quad).
  virtual void SubmitBatch(float depth) = 0;
  virtual void SubmitBatchQuad(float depth) = 0;
  virtual void DrawQuad(const EmitterQuadVertex (&vertices)[4], const void* material, uint32_t technique) = 0;
  /// The game renderer's emitter pass, before the deferred emitters draw.
  virtual void PrepareEmitterPass() = 0;
};

/// The services in force.
ServiceSlot<EmitterRenderServices>& EmitterRenderServicesSlot();
/// EmitterRenderServicesSlot().Get().
EmitterRenderServices& GetEmitterRenderServices();

}  // namespace zyn
