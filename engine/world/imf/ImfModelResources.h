#pragma once
// The model resource entries placed level geometry (IMF records) draws and collides with,
// as the shader library section keeps them, and what IMF drawables need of the view, the vision mode, the physics world and the unit's conditions. The render and
// physics layers install the real services; the least ones know no model resources, so no
// IMF drawable is made.
//
//   const zyn::ImfModelResourceEntry* entry = zyn::GetImfRenderServices().FindModelResource(record.modelKey);

#include <cstddef>
#include <cstdint>

#include "engine/core/Ptr32.h"
#include "engine/core/math/Matrix.h"
#include "engine/core/math/Vector.h"
#include "engine/core/statics/Service.h"

namespace zyn {

struct StreamUnit;

/// A LOD entry: the distances of its fade in and fade out.
struct ImfLodEntry {
  float fadeInStart;
  float fadeInEnd;
  float fadeOutStart;
  float fadeOutEnd;
};
static_assert(sizeof(ImfLodEntry) == 16);

/// A collision item of a model: its collision mesh and material id (-1: the default).
struct ImfCollisionItem {
  Ptr32<const void> mesh;
  int32_t materialId;
};
static_assert(sizeof(ImfCollisionItem) == 8);

struct ImfCollisionItems {
  uint32_t count;
  ImfCollisionItem items[1];  // `count` entries
};

struct ImfModelResourceEntry {
  static constexpr int kLodEntries = 5;
  uint32_t state;                               // +0 the record's model state while it has no loaded model
  Ptr32<const void> model;                      // +4 the model resource
  Ptr32<const ImfCollisionItems> collision;     // +8
  uint8_t reserved12[13];
  uint8_t fixedKind;                            // +25
  uint8_t reserved26[6];
  float centre[4];                              // +32
  ImfLodEntry lods[kLodEntries];                // +48
  uint8_t reserved128;
  uint8_t lodMode;                              // +129 the LOD scaling mode
  uint8_t reserved130[2];
};
static_assert(sizeof(ImfModelResourceEntry) == 132);
static_assert(offsetof(ImfModelResourceEntry, fixedKind) == 25 && offsetof(ImfModelResourceEntry, centre) == 32);
static_assert(offsetof(ImfModelResourceEntry, lods) == 48 && offsetof(ImfModelResourceEntry, lodMode) == 129);

/// A collision instance of an IMF record, added to the physics world.
struct ImfCollisionInstance {
  static constexpr uint32_t kMirrored = 0x1;
  static constexpr uint32_t kTransformed = 0x2;
  const void* mesh = nullptr;
  Matrix matrix = {};
  uint32_t flags = 0;
  int32_t material = 0;
  uint32_t words[3] = {};
};

class ImfRenderServices {
 public:
  virtual ~ImfRenderServices() = default;
  /// The shader library section's entry of a model key, or null.
  virtual const ImfModelResourceEntry* FindModelResource(uint32_t modelKey) = 0;
  /// The view's camera position and LOD factor; the render core's LOD distance scaling.
  virtual Vector3 ViewCameraPosition() = 0;
  virtual float ViewLodFactor() = 0;
  virtual float ScaleLodDistance(float distance, float factor, uint8_t mode) = 0;
  /// True while the vision mode is active, and its blend value.
  virtual bool IsVisionModeActive() = 0;
  virtual float VisionModeBlend() = 0;
  /// The pass mask highlighted geometry draws with.
  virtual uint32_t HighlightPassMask() = 0;
  /// True when the unit's condition `condition` passes.
  virtual bool PassesCondition(const StreamUnit& unit, int32_t condition) = 0;
  /// The key of the unit's collision material table entry `index` (its table base +
  /// index x 96), or -1 when the index is outside the table.
  virtual int32_t UnitCollisionMaterial(const StreamUnit& unit, uint32_t index) = 0;
  /// The physics world takes or drops a collision instance.
  virtual void AddCollision(ImfCollisionInstance& instance) = 0;
  virtual void RemoveCollision(ImfCollisionInstance& instance) = 0;
};

/// The services in force.
ServiceSlot<ImfRenderServices>& ImfRenderServicesSlot();
/// ImfRenderServicesSlot().Get().
ImfRenderServices& GetImfRenderServices();

}  // namespace zyn
