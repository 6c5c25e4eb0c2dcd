#pragma once
// The records an IK component solves over: its chains, one IK bone per skeleton bone, the
// joint limits, and the per-component solver settings (IKSolveData). The solver job
// (SolveIK) works only on these; the component around them loads and writes them back.
//
//   zyn::IKSolveData data = ...;     // chains, bones, limits set up by the component
//   zyn::SolveIK(&data);             // on a job worker, or inline

#include <cstddef>
#include <cstdint>

#include "engine/core/math/Matrix.h"
#include "engine/core/math/Quaternion.h"
#include "engine/core/math/Vector.h"

namespace zyn {

/// Limits of the set-up data: chains of one component, joints of one chain, bones of a skeleton.
inline constexpr uint32_t kMaxIKChains = 24;
inline constexpr uint32_t kMaxIKJoints = 8;
inline constexpr uint32_t kMaxIKBones = 256;

/// One IK bone: rotations as quaternions, positions in world space.
struct alignas(16) IKBone {
  Quaternion worldRotation;
  Quaternion localRotation;
  Vector3 worldPosition;
  Vector3 localOffset;           // from the parent
  Quaternion animatedRotation;   // local rotation the animation gave
  Quaternion resultRotation;     // the solved change
  Quaternion savedRotation;      // carries the result from frame to frame
  int32_t parent;                // -1: root
  float resultWeight;
  float maxSpeed;                // degrees per frame; not above 0: the component's
  uint8_t savedValid;
};

/// A joint limit as the set-up data stores it (48 bytes).
struct IKJointLimit {
  int16_t boneId;                // the child bone of the limited joint
  uint16_t pad;
  uint32_t kind;                 // 1 hinge, 2 hinge and twist, 3 cone, 4 cone and twist, 5 three axes
  float axis[3];
  float angles[6];               // degrees
  uint32_t unread;
};
static_assert(sizeof(IKJointLimit) == 48);

/// The limit entries of one set.
struct IKJointLimitSet {
  const IKJointLimit* entries;
  int32_t count;
};

struct IKJoint {
  uint16_t bone;
  float stiffness;               // 0: the joint never turns
  uint8_t twoBone;               // joins the two-bone step of solver kind 3
};

/// Chain states, blend directions, solver kinds and position-target kinds the solver reads.
enum IKChainState : int32_t { kIKChainActive = 0, kIKChainOff = 1, kIKChainPinned = 2 };
enum IKBlendDirection : uint32_t { kIKSteady = 0, kIKBlendingIn = 1, kIKBlendingOut = 2 };
enum IKSolverKind : int32_t { kIKSolverCcd = 2, kIKSolverCcdTwoBone = 3 };
enum IKAimKind : uint32_t { kIKAimWithEffector = 2, kIKAimWithGoal = 3 };

struct alignas(16) IKChain {
  float distance;                // effector to target; -1 when switched on
  float distanceChange;
  uint32_t positionKind;
  Vector3 targetPoint;           // what aim steps aim at
  Vector3 targetPosition;        // where the effector should go (world)
  int32_t state;
  float blendRate;
  float blendWeight;
  uint32_t blendDirection;
  uint32_t blendCurve;           // 0 six points, 1 four points, 2 linear, else weight 0
  uint32_t goalMode;             // 0 none, 1 world rotation, 2 the end bone's local rotation
  Matrix goal;
  int32_t endJoint;
  int32_t endBone;
  float length;
  int32_t lastBone;              // end of the first bone's subtree in bone order
  IKJoint joints[kMaxIKJoints];
  int32_t jointCount;
  int32_t solverKind;
  int32_t jointOrder;            // 0 first to last, 1 last to first
  int32_t startMode;             // 0 the rest bones, 1 the animated rotation, 2 the saved rotation
  int32_t limitSet;              // -1 none
  float weight;
  float reachLimit;              // 0: none
  float blendOutTime;            // frames; 0 switches off at once
  uint8_t pin;
  uint8_t useCount;
};

/// What the solver of one component reads and writes.
struct IKSolveData {
  IKChain* chains;
  int32_t chainCount;
  int32_t iterations;
  float tolerance;
  IKBone* bones;
  uint8_t* dirty;
  int32_t boneCount;
  const IKJointLimitSet* limitSets;
  int32_t limitSetCount;
  int32_t secondPass;
  float maxSpeed;                // degrees per frame; negative: unlimited
  float timeStep;                // frames
  uint8_t hasSharedBones;
  uint8_t sharedBone[kMaxIKBones];
  uint8_t sharedChain[kMaxIKChains];
};

/// Solves the component: CCD passes, reach check, blends, speed limit, goals, results.
void SolveIK(IKSolveData* data);

/// World rotations and positions of bones first .. last from their parents.
void IKForwardKinematics(IKSolveData* data, int32_t first, int32_t last);

}  // namespace zyn
