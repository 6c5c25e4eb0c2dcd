// Placing an instance: its world matrix, rotation, velocity, markers, bones and the ground.

#include "engine/instance/FrameTimeScale.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstancePlacementParts.h"

namespace zyn {

namespace {

// The time step of one frame at 30 Hz, for the least parts.
constexpr float kOneFrameStep = FrameTimeScale::kSecondsPerFrame;

// Answers for an instance that has no owning subsystems yet. The lookups leave their out
// parameters untouched and return false or null, so callers take their fallback paths.
class LeastInstancePlacementParts final : public InstancePlacementParts {
 public:
  const Matrix* FindWorldMatrix(Instance&) override { return nullptr; }
  bool FindTransformMotion(Instance&, Vector3&, Vector3&) override { return false; }
  bool FindBoneMatrix(Instance&, int32_t, Matrix&) override { return false; }
  uint32_t BoneCount(Instance&, bool) override { return 0; }
  bool FindMarker(Instance&, uint32_t, Vector3&, int32_t&) override { return false; }
  bool FindBodyVelocity(Instance&, Vector3&) override { return false; }
  void MoveBody(Instance&, const Matrix&) override {}
  bool FindPlayerVelocity(Instance&, Vector3&) override { return false; }
  void SetPlayerHeading(Instance&, float) override {}
  void ResetPlayer(Instance&) override {}
  // Positive, unlike the empty answers around it, so it can serve as a divisor.
  float FrameTimeStep() override { return kOneFrameStep; }
  bool CastRay(const Vector3&, const Vector3&, uint32_t, Vector3&) override { return false; }
  void MoveInstance(Instance&, const Vector3&) override {}
};

// Reads the object data's flag word, not the instance's own kPlayerFlag that GetVelocity tests. An
// instance without object data counts as no player object.
bool IsPlayerObject(const Instance& instance) {
  return instance.objectData != nullptr && (instance.objectData->flagWord & ObjectData::kPlayerObject) != 0;
}

}  // namespace

// Function-local statics are built at the first call, so other static initializers may use the
// slot. The least parts come first because the slot's constructor is given them.
ServiceSlot<InstancePlacementParts>& InstancePlacementPartsSlot() {
  static LeastInstancePlacementParts least;
  static ServiceSlot<InstancePlacementParts> slot(least);
  return slot;
}

// Null is a normal answer here, and the one the least parts give, so callers must check it.
const Matrix* Instance::FindWorldMatrix() { return InstancePlacementPartsSlot().Get().FindWorldMatrix(*this); }

// Stores the rotation first, so that a matrix worked out from it already has the new turn when the
// body is moved. For player objects the record's heading takes the z angle as well.
void Instance::SetRotation(const Euler& turned) {
  InstancePlacementParts& parts = InstancePlacementPartsSlot().Get();
  rotation = turned;
  if (IsPlayerObject(*this)) parts.SetPlayerHeading(*this, turned.z);
  // A matrix built from Euler angles is orthonormal already.
  Matrix world;
  world.m[3][3] = 1.0f;
  GetWorldMatrix(world);
  parts.MoveBody(*this, world);
}

// Tries three sources in order: the rigid body, the player record for player instances, then the
// change in the transform's position over one frame. Without any of them the result is zero.
void Instance::GetVelocity(Vector3& out) {
  InstancePlacementParts& parts = InstancePlacementPartsSlot().Get();
  if (parts.FindBodyVelocity(*this, out)) return;
  if ((flags & kPlayerFlag) != 0 && parts.FindPlayerVelocity(*this, out)) return;
  Vector3 current = {};
  Vector3 previous = {};
  // Cleared after the two lookups, so nothing they may have written to it is left when the code
  // below returns early.
  out = {};
  const float step = parts.FrameTimeStep();
  // A step of zero or less leaves the velocity at zero instead of dividing by it.
  if (!parts.FindTransformMotion(*this, current, previous) || step <= 0.0f) return;
  // Distance per frame becomes distance per second: x going from 2.0 to 2.5 in a step of 1/30
  // gives 15.
  out = Vector3{(current.x - previous.x) / step, (current.y - previous.y) / step, (current.z - previous.z) / step, 0};
}

// Returns false and leaves `out` alone when the marker is unknown.
bool Instance::GetMarkerPosition(Vector3& out, uint32_t markerId) {
  InstancePlacementParts& parts = InstancePlacementPartsSlot().Get();
  Vector3 offset = {};
  int32_t bone = 0;
  if (!parts.FindMarker(*this, markerId, offset, bone)) return false;
  Matrix boneMatrix;
  // A marker whose bone has no matrix still succeeds, but yields its offset untransformed.
  out = parts.FindBoneMatrix(*this, bone, boneMatrix) ? TransformPoint(offset, boneMatrix) : offset;
  return true;
}

bool GetInstanceSegmentPosition(Instance& instance, int32_t index, Vector3& out) {
  // Index -5 asks for marker 5. Widening to 64 bits before negating keeps the lowest 32-bit value
  // from overflowing.
  if (index < 0) return instance.GetMarkerPosition(out, static_cast<uint32_t>(-static_cast<int64_t>(index)));
  Matrix bone;
  if (!InstancePlacementPartsSlot().Get().FindBoneMatrix(instance, index, bone)) return false;
  out = bone.GetTranslation();
  out.w = 0.0f;
  return true;
}

// Compares squared distances, which order the same as real ones and need no square root. Bones
// without a matrix are skipped, and the result is -1 when no bone has one or the count is 0.
int32_t Instance::GetClosestBone(const Vector3& point, bool alternative) {
  InstancePlacementParts& parts = InstancePlacementPartsSlot().Get();
  const uint32_t count = parts.BoneCount(*this, alternative);
  int32_t closest = -1;
  float best = 0.0f;
  for (uint32_t i = 0; i < count; ++i) {
    Matrix bone;
    if (!parts.FindBoneMatrix(*this, static_cast<int32_t>(i), bone)) continue;
    const float dx = bone.m[3][0] - point.x, dy = bone.m[3][1] - point.y, dz = bone.m[3][2] - point.z;
    const float distance = dx * dx + dy * dy + dz * dz;
    // The test on `closest` accepts the first bone found whatever its distance, so the starting
    // value of `best` is never compared.
    if (closest < 0 || distance < best) {  // strictly closer: the first bone wins ties
      closest = static_cast<int32_t>(i);
      best = distance;
    }
  }
  return closest;
}

// Casts a ray straight down through the position and moves the instance to the hit. With `at.z` at
// 10 and a reach of 30, the ray runs from 40 down to -20.
void Instance::SnapToGround(const Vector3& at) {
  InstancePlacementParts& parts = InstancePlacementPartsSlot().Get();
  const bool player = IsPlayerObject(*this);
  const Vector3 from = {at.x, at.y, at.z + kGroundSnapReach, 0};
  const Vector3 to = {at.x, at.y, at.z - kGroundSnapReach, 0};
  // Preset to the asked position, so a miss still moves the instance there.
  Vector3 ground = at;
  Vector3 hit = {};
  if (parts.CastRay(from, to, player ? kGroundSnapPlayerMask : kGroundSnapMask, hit)) ground = hit;
  parts.MoveInstance(*this, ground);
  // Comes after the move because it resets the player record for the new place.
  if (player) parts.ResetPlayer(*this);
}

}  // namespace zyn
