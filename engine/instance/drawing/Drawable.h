#pragma once
// What the scene and the render core see of anything they cull and draw: its bounds, its
// kind and pass masks, the skinning submission of large skeletons and the draw itself.
// Instance drawables (InstanceDrawable.h) are one kind.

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

/// A bounding volume: a sphere {centre, radius} (kind 0) or a box {min, max} (kind 5).
struct BoundingVolume {
  static constexpr uint32_t kSphere = 0;
  static constexpr uint32_t kBox = 5;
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

class IDrawable {
 public:
  virtual ~IDrawable() = default;
  /// Nothing for drawables that belong to a table.
  virtual void Release() = 0;
  /// The bounding volume in the drawable's own space.
  virtual void GetBounds(BoundingVolume& out) = 0;
  /// How the scene treats the drawable (0: not at all).
  virtual uint32_t GetKindFlags() = 0;
  /// The drawable's kind number.
  virtual uint32_t GetKind() = 0;
  /// The render passes that draw it.
  virtual uint32_t GetPassMask() = 0;
  /// The mesh's draw range; false when the drawable has none or it is unbounded.
  virtual bool GetModelRangeInfo(ModelRangeInfo&) { return false; }
  /// Draws a list of pass entries (`count` of them); nothing for drawables without models.
  virtual void DrawList(const DrawListCall&, const uint32_t* /*entries*/, uint32_t /*count*/) {}
  /// The world origin moved by `offset`.
  virtual void ShiftOrigin(const Vector3& offset) = 0;
  /// Prepares the skinning of a large skeleton on the job workers; true when a job was queued.
  virtual bool SubmitSkinning(const Matrix& world, const DrawFrame& frame) = 0;
  /// Draws.
  virtual void Draw(const Matrix& world, const DrawFrame& frame) = 0;
  /// The focus position; false when the drawable has none.
  virtual bool GetFocusPosition(Vector3& out) = 0;
};

}  // namespace zyn
