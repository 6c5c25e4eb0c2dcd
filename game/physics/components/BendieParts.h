#pragma once
// What a bendable prop needs of the components that are not built yet: its mesh's shader
// parameters and collision primitives, its skeleton's bone matrices, its drawable, its owner's
// transform record, the players, its fragment commands and its sway sound. The least parts
// have no mesh, no bones, no players and no sound; the instance layer installs the real ones.
//
//   zyn::BendieParts& parts = zyn::BendiePartsSlot().Get();
//   uint32_t params = parts.ShaderParameterCount(owner);

#include <cstdint>

#include "engine/core/math/Matrix.h"
#include "engine/core/math/Quaternion.h"
#include "engine/core/math/Vector.h"
#include "engine/core/statics/Service.h"

namespace zyn {

class Instance;

/// A box primitive of the mesh's collision entry.
struct BendieBox {
  Vector3 centre;
  Vector3 size;
  Quaternion orientation;
};

class BendieParts {
 public:
  virtual ~BendieParts() = default;
  virtual uint32_t ShaderParameterCount(Instance& owner) = 0;
  /// The first primitive of the mesh's collision entry whose category byte is the bone.
  virtual bool BonePrimitive(Instance& owner, int32_t bone, BendieBox* out) = 0;
  /// A bone's world matrix, this frame's or the previous frame's.
  virtual bool BoneMatrix(Instance& owner, int32_t bone, bool previous, Matrix* out) = 0;
  /// The drawable's visible flag (bit 1).
  virtual bool IsDrawn(Instance& owner) = 0;
  /// Hands the shader parameters (four lanes each) to the drawable.
  virtual void SetShaderParams(Instance& owner, const Vector3* params, uint32_t count) = 0;
  /// Whether the position or rotation changed at the last transform update.
  virtual bool TransformChanged(Instance& owner) = 0;
  /// The one player's position; false unless the game has exactly one player.
  virtual bool SinglePlayerPosition(Vector3* out) = 0;
  /// Runs the owner's fragment commands of an event at its position.
  virtual void RunFragmentEvent(Instance& owner, uint32_t event) = 0;
  /// Starts the sway sound at the owner unless it plays, then sets its parameter 1.
  virtual void PlaySway(Instance& owner, uint32_t sound, float parameter) = 0;
  /// Stops the sounds (reason 4) or releases their handles.
  virtual void StopSway(Instance& owner) = 0;
};

class LeastBendieParts final : public BendieParts {
 public:
  uint32_t ShaderParameterCount(Instance&) override { return 0; }
  bool BonePrimitive(Instance&, int32_t, BendieBox*) override { return false; }
  bool BoneMatrix(Instance&, int32_t, bool, Matrix*) override { return false; }
  bool IsDrawn(Instance&) override { return false; }
  void SetShaderParams(Instance&, const Vector3*, uint32_t) override {}
  bool TransformChanged(Instance&) override { return false; }
  bool SinglePlayerPosition(Vector3*) override { return false; }
  void RunFragmentEvent(Instance&, uint32_t) override {}
  void PlaySway(Instance&, uint32_t, float) override {}
  void StopSway(Instance&) override {}
};

ServiceSlot<BendieParts>& BendiePartsSlot();

}  // namespace zyn
