#pragma once
// What the scene and the render core see of anything they cull and draw: its bounds, its
// draw distances, flags and masks, the view submission, the skinning submission of large
// skeletons, the draw itself and the capture of its geometry. Instance drawables
// (InstanceDrawable.h) are one kind.

#include <cstdint>

#include "engine/core/math/Matrix.h"
#include "engine/core/math/Vector.h"

namespace zyn {

/// The frame record the scene hands to the skinning submission and the draw.
struct DrawFrame {
  static constexpr uint32_t kCounted = 0x1;  ///< draws of this frame are counted
  uint32_t flags = 0;
  uint32_t frameWord = 0;
  float lodValue = 0.0f;  ///< the LOD distance of the drawable this frame
};

class CapturedModel;

/// A bounding volume: a sphere {centre, radius} (kind 0), a box {min, max} (kind 5) or
/// unbounded (kind 10); the scene converts it into its culling volume.
struct BoundingVolume {
  static constexpr uint32_t kSphere = 0;
  static constexpr uint32_t kBox = 5;
  static constexpr uint32_t kUnbounded = 10;
  uint32_t kind = kSphere;
  Vector3 centre = {};
  float radius = 0.0f;
  Vector3 minimum = {};
  Vector3 maximum = {};
};

/// The draw range of a drawable's mesh and the material flags it is drawn with.
struct ModelRangeInfo {
  float nearRange = 0.0f;
  float farRange = 0.0f;
  float weight = 1.0f;
  uint32_t reserved = 0;
  uint32_t materialFlags = 0;  ///< the flag bytes of every material ORed
};

/// The scene's arguments of a list draw, handed on untouched: the pass, the state and the
/// three words the device reads.
struct DrawListCall {
  uint32_t pass = 0;
  const void* state = nullptr;
  uint32_t words[3] = {};
};

/// How the scene fades a drawable and measures its level of detail. The scene prepares it
/// with the defaults below before asking the drawable.
struct DrawDistances {
  static constexpr uint32_t kFocusAtPoint = 3;  ///< the focus mode that reads `point`
  float fadeMinimum = 0.0f;
  float fadeMaximum = 1e20f;
  float fadeScale = 1.0f;
  float fadeBias = 0.0f;
  uint32_t focusMode = 0;
  uint32_t lodDistanceMode = 0;
  Vector4 point = {};
};

class IDrawable {
 public:
  virtual ~IDrawable() = default;
  /// Nothing for drawables that belong to a table.
  virtual void Release() = 0;
  /// The bounding volume in the drawable's own space.
  virtual void GetBoundingVolume(BoundingVolume& out) = 0;
  /// Fills the fade and level-of-detail distances; false (the default) keeps the scene's.
  virtual bool GetDrawDistances(DrawDistances& /*out*/) { return false; }
  /// How the scene treats the drawable (0: not at all); it tests the bits for lighting and
  /// shadows.
  virtual uint32_t GetDrawFlags() = 0;
  /// The drawable's kind number.
  virtual uint32_t GetKind() = 0;
  /// The passes that draw it, which the scene tests against each light's masks.
  virtual uint32_t GetLightMask() = 0;
  /// A further mask the scene keeps per entity and filters views by (all bits by default).
  virtual uint32_t GetEntityMask() { return ~0u; }
  /// The view's visibility results for the drawable: `views` holds `count` entries; the
  /// words and flag are handed on untouched. By default the array goes to OnViewArray.
  virtual void SubmitView(bool /*enable*/, const void* views, uint32_t count, uintptr_t /*wordA*/,
                          uintptr_t /*wordB*/, uintptr_t /*wordC*/, uint32_t /*flag*/) {
    OnViewArray(views, count);
  }
  /// The view entries of a submission; nothing by default.
  virtual void OnViewArray(const void* /*views*/, uint32_t /*count*/) {}
  /// The mesh's draw range; false when the drawable has none or it is unbounded.
  virtual bool GetModelRangeInfo(ModelRangeInfo&) { return false; }
  /// Draws a list of pass entries (`count` of them); nothing for drawables without models.
  virtual void DrawList(const DrawListCall&, const uint32_t* /*entries*/, uint32_t /*count*/) {}
  /// The world origin moved by `offset`.
  virtual void ShiftOrigin(const Vector3& offset) = 0;
  /// Prepares the skinning of a large skeleton on the job workers; true when a job was queued.
  virtual bool SubmitSkinning(const Matrix& world, const DrawFrame& frame) = 0;
  /// Adds the drawable's render drawables to the current scene.
  virtual void Draw(const Matrix& world, const DrawFrame& frame) = 0;
  /// Adds the drawable's geometry, placed by `world`, to a captured model; nothing by default.
  virtual void Capture(CapturedModel* /*model*/, const Matrix& /*world*/) {}
  /// The focus position; false when the drawable has none.
  virtual bool GetFocusPosition(Vector3& out) = 0;
  /// Asked before the draw of an entity that wants it: false keeps the drawable out of the
  /// view. `frame` holds the view's flags word and extra word; true by default.
  virtual bool IsVisibleInView(const Matrix& /*world*/, const DrawFrame& /*frame*/) { return true; }
};

}  // namespace zyn
