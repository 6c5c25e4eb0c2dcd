/*
 * Turns an animated character into a ragdoll and removes it again. ActivateRagdoll gathers the
 * skeleton, matrices and frame time in a Pose, checks the description against that skeleton, then
 * creates and sets up the ragdoll. BuildBones makes a record per described bone from the rest
 * pose, adds it, and hands over the animated poses after the last one. Parents are named by
 * description index until the index map turns them into ragdoll slots. If a bone fails, the whole
 * ragdoll is removed.
 */
#include "engine/physics/ragdolls/RagdollActivation.h"

#include <cmath>

#include "engine/core/math/Scalar.h"
#include "engine/physics/PhysicsMath.h"
#include "engine/physics/ragdolls/Ragdoll.h"
#include "engine/physics/ragdolls/RagdollHost.h"

namespace zyn {

namespace {

using phys::Add;
using phys::Scale;
using phys::Sub;
using phys::Vec;

/// Bone description masses are in hundredths.
constexpr float kMassUnit = 0.01f;
/// The collision class of ragdoll bones.
constexpr uint32_t kRagdollCollisionClass = 4;

Vector3 FromFloats(const float* v) { return Vec(v[0], v[1], v[2]); }

Vector3 Translation(const Matrix& m) { return Vec(m.m[3][0], m.m[3][1], m.m[3][2]); }

Quaternion RotationOf(const Matrix& m) {
  Quaternion q;
  q.FromMatrix(m);
  return q;
}

/// Everything activation reads of the character, fetched once.
struct Pose {
  const SkeletonSegment* skeleton;
  uint32_t segmentCount;
  const Matrix* current;
  const Matrix* previous;
  float frameTime;
};

/// A segment's rest position in model space: its pivots summed up the parent chain (a chain
/// that leaves the skeleton or loops stops after one pass over it).
Vector3 RestPosition(const Pose& pose, int32_t segment) {
  // Only pivots are added, with no rotation, so the sum is the unrotated rest pose: the chain 2,
  // 1, 0 adds three pivots and ends at parent -1.
  Vector3 sum = Vec(0.0f, 0.0f, 0.0f);
  for (uint32_t hops = 0; segment >= 0 && static_cast<uint32_t>(segment) < pose.segmentCount &&
                          hops < pose.segmentCount;
       ++hops) {
    const float* pivot = pose.skeleton[segment].pivot;
    sum = Add(sum, Vec(pivot[0], pivot[1], pivot[2]));
    segment = pose.skeleton[segment].parent;
  }
  return sum;
}

// Velocities are the move between the two frames divided by the frame time, so they are per 30 Hz
// frame, not per second. Without both matrix sets, or with a frame time that is not positive, the
// bone starts at rest.
void StartingVelocities(const Pose& pose, int32_t start, int32_t end, RagdollBone* bone) {
  bone->linearVelocity = Vec(0.0f, 0.0f, 0.0f);
  bone->angularVelocity = Vec(0.0f, 0.0f, 0.0f);
  if (pose.current == nullptr || pose.previous == nullptr || !(pose.frameTime > 0.0f)) return;
  const float perFrame = 1.0f / pose.frameTime;
  const int32_t last = end < 0 ? start : end;
  const Vector3 moveStart = Sub(Translation(pose.current[start]), Translation(pose.previous[start]));
  const Vector3 moveEnd = Sub(Translation(pose.current[last]), Translation(pose.previous[last]));
  // The bone's middle moves by the mean of its ends: moves of 2 and 4 over a frame time of 2 give
  // (2 + 4) x 0.5 / 2 = 1.5.
  bone->linearVelocity = Scale(Add(moveStart, moveEnd), 0.5f * perFrame);
  if (end < 0) return;
  // One segment at both ends leaves no lever to measure, so the spin comes from the turn between
  // the segment's previous and current orientation.
  if (end == start) {
    Quaternion inversePrevious;
    QuaternionInverse(&inversePrevious, RotationOf(pose.previous[start]));
    Quaternion change;
    QuaternionMultiply(&change, RotationOf(pose.current[start]), inversePrevious);
    bone->angularVelocity = Scale(QuaternionToRotationVector(change), perFrame);
    return;
  }
  const Vector3 rCurrent = Scale(Sub(Translation(pose.current[start]), Translation(pose.current[end])), 0.5f);
  const Vector3 rPrevious = Scale(Sub(Translation(pose.previous[start]), Translation(pose.previous[end])), 0.5f);
  const Vector3 r = Scale(Add(rCurrent, rPrevious), 0.5f);
  if (phys::NearZero(r)) return;
  // For a lever r turning at w, dr/dt = w x r, so r x dr/dt over r squared gives back the part of
  // w across r. With r = (1, 0, 0) and a change of (0, 0.1, 0) per frame the result is (0, 0,
  // 0.1). Roll about the bone's own line is not picked up.
  const Vector3 turn = phys::Cross3(r, Scale(Sub(rCurrent, rPrevious), perFrame));
  bone->angularVelocity = Scale(turn, 1.0f / r.LengthSquared());
}

RagdollBone MakeBoneRecord(const RagdollDesc& desc, const RagdollBoneDesc& d, const Pose& pose, Instance* instance,
                           uint32_t bodyWord) {
  RagdollBone bone{};
  const int32_t start = d.overrideStartSegment >= 0 ? d.overrideStartSegment : d.startSegment;
  const int32_t end = d.endSegment >= 0 ? d.endSegment : start;
  bone.pointA = Add(RestPosition(pose, start), FromFloats(d.offsetA));
  bone.pointB = Add(RestPosition(pose, end), FromFloats(d.offsetB));
  bone.anchor = Add(bone.pointA, FromFloats(d.anchorOffset));
  bone.axis1 = FromFloats(d.axis1);
  bone.axis1.NormalizeOrZero();
  bone.axis2 = FromFloats(d.axis2);
  bone.axis2.NormalizeOrZero();
  StartingVelocities(pose, start, d.endSegment >= 0 ? end : -1, &bone);
  bone.radius = d.radius * desc.radiusScale;
  bone.boneValue = d.boneValue;
  // Zero is a real scale and a negative one means no scaling: friction 0.8 becomes 0.4 at scale
  // 0.5, 0 at scale 0, and stays 0.8 at scale -1. The motor force follows the same rule.
  bone.friction = desc.frictionScale >= 0.0f ? d.friction * desc.frictionScale : d.friction;
  bone.parent = d.parent;
  // A described mass of 250 with a mass scale of 1.2 becomes 250 x 0.01 x 1.2 = 3.
  bone.mass = d.mass * kMassUnit * desc.massScale;
  bone.jointKind = d.jointKind;
  bone.limits[0] = d.limit0 * kRadiansPerDegree;
  for (int i = 0; i < 4; ++i) bone.limits[i + 1] = d.limits1to4[i] * kRadiansPerDegree;
  bone.motorForce = desc.motorForceScale >= 0.0f ? d.motorForce * desc.motorForceScale : d.motorForce;
  bone.bodyWord = bodyWord;
  bone.jointFirst = d.jointFirst;
  bone.jointSecond = d.jointSecond;
  bone.instance = instance;
  bone.boneWord = d.boneWord != 0 ? d.boneWord : desc.defaultBoneWord;
  bone.startSegment = start;
  bone.driven = d.driven;
  bone.jointAlpha = desc.jointAlpha;
  bone.jointBeta = desc.jointBeta;
  bone.jointGamma = desc.jointGamma;
  bone.hasSpring = d.hasSpring;
  for (int i = 0; i < 18; ++i) bone.spring[i] = d.spring[i];
  bone.dataWord = d.dataWord;
  return bone;
}

RagdollSetup SetupFrom(const RagdollDesc& desc, PhysicsWorld* world, Instance* instance) {
  RagdollSetup setup;  // the sleep delay keeps its default
  setup.linearSleepThreshold = desc.linearSleepThreshold;
  setup.angularSleepThreshold = desc.angularSleepThreshold;
  setup.maySleep = desc.maySleep;
  setup.world = world;
  setup.densityFactor = desc.densityFactor;
  setup.spare = desc.spare;
  setup.linearDamping = desc.linearDamping;
  setup.angularDamping = desc.angularDamping;
  setup.bodyWord = desc.bodyWord;
  setup.jointSolverByte = desc.jointSolverByte;
  setup.collisionClass = kRagdollCollisionClass;
  setup.instance = instance;
  return setup;
}

bool BuildBones(RagdollHost& host, Ragdoll& ragdoll, const RagdollDesc& desc, const Pose& pose,
                bool previousFrame) {
  const uint32_t count = desc.boneCount;
  Vector3 positions[kMaxRagdollBones];
  Quaternion orientations[kMaxRagdollBones];
  int32_t indexMap[kMaxRagdollBones];
  for (int32_t& entry : indexMap) entry = -1;
  const Matrix* matrices = previousFrame ? pose.previous : pose.current;
  const Quaternion instanceTurn = host.GetOrientation();
  for (uint32_t i = 0; i < count; ++i) {
    const RagdollBoneDesc& d = desc.bones.Get()[i];
    RagdollBone record = MakeBoneRecord(desc, d, pose, host.GetInstance(), ragdoll.Setup().bodyWord);
    if (record.parent >= 0) {
      // Validation keeps a parent's index below i, so its map entry has been written by now.
      record.parent = indexMap[record.parent];
      if (record.parent < 0) return false;  // its parent was not built
    }
    const int32_t slot = ragdoll.AddBone(record);
    indexMap[i] = slot;
    if (slot < 0) return false;
    const Vector3 half = Scale(Sub(record.pointB, record.pointA), 0.5f);
    host.RecordBone(i, half, record.pointA, record.pointB, record.driven != 0);
    if (matrices != nullptr) {
      const Matrix& m = matrices[record.startSegment];
      orientations[slot] = RotationOf(m);
      // The body sits half a bone vector from the segment's origin, turned with the segment: half
      // (0, 0, 1), no turn and an origin at (5, 0, 0) give (5, 0, 1).
      positions[slot] = Add(Translation(m), QuaternionRotate(orientations[slot], half));
    } else {
      // No animated pose: the bone stays where the rest pose put it.
      orientations[slot] = instanceTurn;
      positions[slot] = Scale(Add(record.pointA, record.pointB), 0.5f);
    }
  }
  // The records carry rest-pose points, so the animated pose goes in only once all bones are
  // added. Both arrays are indexed by slot, not by description index.
  ragdoll.SetBodyPoses(positions, orientations);
  return true;
}

}  // namespace

bool ActivateRagdoll(RagdollHost& host, const RagdollDesc& desc, bool previousFrame) {
  host.ReleaseLinkedInstance();
  if (host.IsActivationDisabled() || desc.boneCount == 0) return false;
  if (host.HasRagdoll()) return false;
  Pose pose{};
  pose.skeleton = host.GetSkeleton(&pose.segmentCount);
  // A count of 0 makes the validation refuse any bone, so a character without a skeleton gets no
  // further.
  if (pose.skeleton == nullptr) pose.segmentCount = 0;
  // The description was checked when it loaded; the skeleton is only known here.
  if (!ValidateRagdollDesc(desc, pose.segmentCount, nullptr)) return false;
  PhysicsWorld* world = host.GetWorld();
  if (world == nullptr) return false;
  pose.current = host.GetBoneMatrices(false);
  pose.previous = host.GetBoneMatrices(true);
  pose.frameTime = host.GetFrameTime();

  Ragdoll* ragdoll = host.CreateRagdoll();
  if (ragdoll == nullptr) return false;
  // Init comes first because removing old bodies also clears the description. The orientation must
  // be set before bones are added, as the joint axes turn by it then.
  ragdoll->Init(host.GetInstance(), SetupFrom(desc, world, host.GetInstance()));
  ragdoll->SetHost(&host);
  ragdoll->SetOrientation(host.GetOrientation());
  // Only the pointer is kept, so desc must stay alive and in place as long as the ragdoll uses it.
  ragdoll->SetDescription(&desc);
  host.EnableCollision();
  if (!BuildBones(host, *ragdoll, desc, pose, previousFrame)) {
    host.RemoveRagdoll();
    return false;
  }
  host.SetComponentValue(desc.componentValue);
  return true;
}

// The bodies go with the component, so pointers to the ragdoll or its bodies must not be used
// afterwards.
void DeactivateRagdoll(RagdollHost& host, bool disableCollision) {
  host.RemoveRagdoll();
  if (disableCollision) host.DisableCollision();
}

}  // namespace zyn
