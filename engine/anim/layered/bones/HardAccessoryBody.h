#pragma once
// Hard accessories: rigid pieces hanging from a character's bones (equipment on a belt or
// back) that swing with its motion. Each body is tied to one bone by a damped constraint,
// stepped once a frame, and written back into the bone's matrix.
//
//   std::vector<zyn::HardAccessoryBody> bodies;
//   zyn::SetUpHardAccessories(descriptions, count, matrices, boneCount, &bodies);   // refused ones logged
//   ... each frame: zyn::UpdateHardAccessories(&bodies, matrices, boneCount, dt);

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/anim/graph/AnimNodeRegistry.h"
#include "engine/core/math/Matrix.h"
#include "engine/core/math/Quaternion.h"

namespace zyn {

/// One body of the accessory data (72 bytes).
struct HardAccessoryDescription {
  uint16_t unread0;
  int16_t bone;
  float correction;        // position correction factor k
  float kept;              // copied, not read by the step
  float mass;
  float radius;
  float linearDamping;     // per step
  float angularDamping;    // per step
  uint32_t unread28;
  float verticalAcceleration;
  float minimumRotation[3];   // rotation-vector components, radians
  float maximumRotation[3];
  float attachOffset[3];      // in the bone's frame
};
static_assert(sizeof(HardAccessoryDescription) == 72);
static_assert(offsetof(HardAccessoryDescription, verticalAcceleration) == 32 &&
              offsetof(HardAccessoryDescription, attachOffset) == 60);

struct HardAccessoryBody {
  Vector3 anchorPosition;
  Vector3 anchorVelocity;
  Quaternion anchorOrientation;
  Vector3 anchorAngularVelocity;
  Vector3 previousAnchorPosition;
  Quaternion previousAnchorOrientation;
  Vector3 position;
  Vector3 velocity;
  Quaternion orientation;
  Vector3 angularVelocity;
  float mass;
  Matrix inertia;
  float inverseMass;
  Matrix inverseInertia;
  Vector3 attachOffset;
  Vector3 acceleration;
  Vector3 minimumRotation;
  Vector3 maximumRotation;
  float correction;
  float kept;
  float linearDamping;
  float angularDamping;
  uint32_t flags;   // kAccessoryPlaced
  int32_t bone;
};

/// Body flag: placed by its first update.
inline constexpr uint32_t kAccessoryPlaced = 0x2;

enum class AccessoryCheck : uint8_t { kGood, kOutside, kBadBone, kNoMass, kBadNumber };
const char* AccessoryCheckName(AccessoryCheck check);
/// Checks `count` descriptions against their data and the skeleton's bone count.
AccessoryCheck CheckHardAccessories(const HardAccessoryDescription* descriptions, uint32_t count,
                                    const AnimDataExtent& data, uint32_t boneCount);

/// Bodies for the descriptions at the bones' current matrices (bone 0 on); a description with a
/// mass or radius of 0 (or less), or a bone outside the skeleton, gets no body (logged).
void SetUpHardAccessories(const HardAccessoryDescription* descriptions, uint32_t count, const Matrix* matrices,
                          uint32_t boneCount, std::vector<HardAccessoryBody>* bodies);
/// Anchors from the bones, one step of dt each, results written into the bones' matrices.
void UpdateHardAccessories(std::vector<HardAccessoryBody>* bodies, Matrix* matrices, uint32_t boneCount, float dt);
/// One constraint step; dt 0 (or less) does nothing.
void StepHardAccessory(HardAccessoryBody* body, float dt);
/// The cross-product matrix of v: u times it is v x u.
Matrix Skew(const Vector3& v);

}  // namespace zyn
