// The NPC locomotion's main step: how the body moves this frame (from the mover or the
// instance), published to the animation graph as instance variables, the mover fed with the
// body, and the turn in place the mover asks for.

#include <cmath>

#include "bfx/planner/links/LinkCreation.h"
#include "engine/core/math/Angles.h"
#include "engine/core/math/Matrix.h"
#include "engine/core/math/Scalar.h"
#include "engine/core/variables/VariableRef.h"
#include "engine/instance/Instance.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/locomotion/NpcBodyAxes.h"
#include "game/npc/NpcSeams.h"
#include "game/npc/locomotion/NpcLinkTraversalSteps.h"

namespace {

constexpr float kStepRadiansPerDegree = 0.017453292f;
constexpr float kStepDegreesPerRadian = 57.295776f;
/// The per-frame speed at 30 Hz.
constexpr float kPerFrame = 0.03333333f;
/// The turn-rate measure of a frame without time divides by this instead.
constexpr float kNoTimeFrame = 0.03f;
/// A forward axis this close to straight up has no heading.
constexpr float kUprightForward = 0.99f;
constexpr float kMsPerSecond = 1000.0f;
constexpr float kSecondsPerMs = 0.001f;
/// The upcoming turn: corners are asked for again after a second (or on arrival at the next);
/// a corner only counts between 4 and 30 frames ahead, and its turn starts inside 10 frames.
constexpr float kCornerQueryInterval = 1.0f;
// Published as the time to the next turn when there are too few corners; it lies well above the
// largest frame count that counts as a turn.
constexpr float kNoCornerFrames = 100.0f;
constexpr float kSecondsPerFrame = 0.033333335f;
constexpr float kLeastCornerFrames = 4.0f;
constexpr float kMostCornerFrames = 30.0f;
constexpr float kCornerTurnFrames = 10.0f;

// The body's motion from its own instance: its position, its rotation as a quaternion and the
// velocity since the last step (zero without time).
void MotionFromInstance(const zyn::Instance& body, const NpcLocomotion& locomotion, float dt, NpcMotionRecord* out,
                        zyn::Vector3* velocity) {
  // The record's velocity and link fields are left alone; UpdateMotion fills them.
  out->position = body.position;
  out->orientation.FromEuler(body.rotation);
  *velocity = {};
  // Measured against lastPosition, which UpdateLocomotion renews only after UpdateMotion has run.
  // Renewing it earlier would make this velocity zero.
  if (dt >= zyn::kSmallestUsableLengthSquared) {
    *velocity = {(body.position.x - locomotion.lastPosition.x) / dt, (body.position.y - locomotion.lastPosition.y) / dt,
                 (body.position.z - locomotion.lastPosition.z) / dt, 0.0f};
  }
}

/// The link kind whose ahead-of-time traversal the NPC's link code takes over.
constexpr int32_t kJumpLinkKind = 1;

int32_t LinkKind(const bfx::ResourceHandle& link) {
  bfx::LinkDat data;
  bfx::GetLinkDat(link, &data);
  return data.m_type;
}

// The report's parameter is not taken here; UpdateMotion stores it in linkParam, and only for a
// traversed link.
void TakeLink(const zyn::NavLinkReport& report, NpcLinkTraversal* out) {
  out->link = report.link;
  out->start = report.start;
  out->end = report.end;
}

bool IsFinite(const zyn::Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// The heading of the body's forward axis; 0 when it points straight up.
float ForwardHeading(const zyn::Instance& body) {
  const zyn::Vector3 forward = BodyForward(body);
  // Near vertical, x and y are too small to give a steady direction.
  if (forward.z >= kUprightForward) return 0.0f;
  return zyn::FastAtan2(forward.x, -forward.y);
}

// Projects the unit direction of travel on the body's axes, so the blend carries direction and not
// speed. Forward is the negated second axis: moving straight ahead gives right 0 and forward 1. A
// body at rest writes 0 for both, which clears the last blend.
void WriteBlend(const zyn::Instance& body, const NpcLocomotion& locomotion) {
  float right = 0.0f;
  float forward = 0.0f;
  if (locomotion.velocity.LengthSquared() > zyn::kSmallestUsableLengthSquared) {
    zyn::Vector3 d = locomotion.velocity;
    d.NormalizeOrZero();
    zyn::Matrix frame;
    frame.FromQuaternion(locomotion.bodyMotion.orientation);
    right = frame.m[0][0] * d.x + frame.m[0][1] * d.y + frame.m[0][2] * d.z;
    forward = -(frame.m[1][0] * d.x + frame.m[1][1] * d.y + frame.m[1][2] * d.z);
  }
  zyn::VariableRef(body.handle, "npc_moveblend_right").SetFloat(right);
  zyn::VariableRef(body.handle, "npc_moveblend_forward").SetFloat(forward);
}

}  // namespace

// Works in three stages: pick the source of the body's motion, act on what the mover reported,
// then publish speed and acceleration. The source is the flight mover if there is one, then the
// ground mover while movement is allowed, and otherwise the instance itself. The later stages rely
// on linkFlags and velocity set by the first.
void NpcComponent::UpdateMotion(float dt) {
  NpcLocomotion& loco = locomotion;
  NpcMotionRecord& motion = loco.bodyMotion;
  // These last for one step only, so they are cleared before anything below can set them again.
  loco.stepFlags = static_cast<uint8_t>(loco.stepFlags & ~NpcLocomotion::kNoTurningThisFrame);
  motion.linkParam = 0.0f;
  motion.linkFlags = 0;
  const bool linkStop = (loco.stepFlags2 & NpcLocomotion::kLinkStop) != 0;
  zyn::NavMover* mover = loco.mover.get();
  float requestedDegrees = 0.0f;
  if (loco.flyer != nullptr) {
    // A free flyer's body follows its flight mover; the frozen ground mover says nothing.
    const zyn::Vector3 previous = loco.velocity;
    motion.position = loco.flyer->GetPosition();
    motion.orientation = loco.flyer->GetOrientation();
    loco.velocity = loco.flyer->GetVelocity();
    if (!IsFinite(loco.velocity)) loco.velocity = previous;
    motion.velocity = loco.velocity;
  } else if (mover != nullptr && moveAllowed) {
    if (mover->GetTurnRequest(&requestedDegrees)) motion.linkFlags |= NpcMotionRecord::kTurnRequested;
    zyn::NavLinkReport report;
    // Only a valid pending link of the jump kind counts. Any other pending link falls through to
    // the traversal query, which reuses the same report.
    if (mover->GetPendingLink(&report) && report.link.IsValid() && LinkKind(report.link) == kJumpLinkKind) {
      motion.linkFlags |= NpcMotionRecord::kPendingJumpLink;
      TakeLink(report, &motion.link);
    } else if (mover->GetTraversedLink(&report)) {
      motion.linkFlags |= NpcMotionRecord::kTraversingLink;
      TakeLink(report, &motion.link);
      motion.linkParam = report.parameter;
    }
    // Saved before either source overwrites it, so that a velocity with a NaN or infinite axis can
    // be replaced by the last good one instead of reaching the speed ring and the animation
    // variables.
    const zyn::Vector3 previous = loco.velocity;
    // A mover that is not running, or is held by a link stop, does not drive the body, so the
    // instance's real movement is read instead.
    if (!moverRunning || linkStop) {
      MotionFromInstance(*instance, loco, dt, &motion, &loco.velocity);
    } else {
      motion.position = mover->GetPosition();
      motion.orientation = mover->GetOrientation();
      loco.velocity = mover->GetVelocity();
    }
    if (!IsFinite(loco.velocity)) loco.velocity = previous;
    motion.velocity = loco.velocity;
    WriteBlend(*instance, loco);
  } else {
    MotionFromInstance(*instance, loco, dt, &motion, &loco.velocity);
    motion.velocity = loco.velocity;
    // When this side does not run the NPC's movement, its network object is advanced instead, with
    // dt converted from seconds to ticks.
    if (!RunsNpcMovement()) {
      GetNpcNetwork().UpdateObjectOf(*instance, dt * kNpcTicksPerSecond);
      WriteBlend(*instance, loco);
    } else if (linkStop) {
      motion.linkFlags |= NpcMotionRecord::kTraversingLink;
    }
  }

  // What the mover asked for: a link traversed, a turn in place, a jump link ahead.
  NpcLinkTraversalSteps& links = GetNpcLinkTraversalSteps();
  // Only one branch runs, in order of priority: a traversed link, then a turn, then a jump link
  // ahead. If a turn and a pending jump link arrive together, the turn is handled and the link has
  // to wait for a later step.
  if ((motion.linkFlags & NpcMotionRecord::kTraversingLink) != 0) {
    // The kind tells whether the helper has already begun, so it is started once. While it goes on
    // under a link stop, the mover is kept at the body's frame.
    if (loco.motion.kind != NpcLocomotion::kJumpHelper) links.BeginJumpHelper(*this);
    else if (linkStop && mover != nullptr) HandWorldMatrixToMover();
  } else if ((motion.linkFlags & NpcMotionRecord::kTurnRequested) != 0) {
    const float angle = requestedDegrees * kStepRadiansPerDegree;
    // A turn already running gets the new angle instead of being started over.
    if (IsTurning()) SetTurnAngle(angle, false, false);
    else StartTurnInPlace(angle, true);
  } else if ((motion.linkFlags & NpcMotionRecord::kPendingJumpLink) != 0) {
    if (loco.motion.kind == NpcLocomotion::kLinkTraversal) HandWorldMatrixToMover();
    else links.BeginLinkTraversal(*this, motion.link);
  } else {
    loco.motion.kind = NpcLocomotion::kFreeMotion;
  }

  const zyn::InstanceHandle self = instance->handle;
  const float speed = loco.velocity.Length();
  zyn::VariableRef(self, "npc_movespeed_persecond").SetFloat(speed);
  zyn::VariableRef(self, "npc_movespeed").SetFloat(speed * kPerFrame);
  UpdateUpcomingTurn(speed * kPerFrame);

  // Acceleration: the two newest half-speeds against the two oldest, over the mean frame time.
  loco.speedRingIndex = (loco.speedRingIndex + 1) % static_cast<int32_t>(NpcLocomotion::kRingSamples);
  // Whole milliseconds are stored, so a frame of 1/30 s counts as 33.
  loco.speedRing[loco.speedRingIndex] = {speed, static_cast<uint32_t>(dt * kMsPerSecond)};
  float recent = 0.0f, old = 0.0f, durations = 0.0f;
  for (uint32_t age = 0; age < NpcLocomotion::kRingSamples; ++age) {
    // Adding the ring size keeps the index from going negative: with four samples, index 0 and age
    // 3 read slot 1.
    const int32_t at = (loco.speedRingIndex - static_cast<int32_t>(age) + static_cast<int32_t>(NpcLocomotion::kRingSamples)) %
                       static_cast<int32_t>(NpcLocomotion::kRingSamples);
    const NpcLocomotion::SpeedSample& sample = loco.speedRing[at];
    (age < NpcLocomotion::kRingSamples / 2 ? recent : old) += sample.speed * 0.5f;
    durations += static_cast<float>(sample.frameMs);
  }
  const float mean = durations * kSecondsPerMs * (1.0f / NpcLocomotion::kRingSamples);
  // With four samples of 33 ms and speeds 0, 0, 30, 30 from oldest to newest, this gives 30 /
  // 0.033, about 909. If the recorded times add up to zero, the previous acceleration stays.
  if (mean > 0.0f) {
    loco.acceleration = (recent - old) / mean;
    zyn::VariableRef(self, "npc_acceleration").SetFloat(loco.acceleration);
  }

  loco.velocityHistory.Push(zyn::MulVectorScalar(loco.velocity, 1.0f / kNpcTicksPerSecond));
}

// Puts the mover where the body is while link motion moves the body, so that the mover does not
// lag behind it.
void NpcComponent::HandWorldMatrixToMover() {
  zyn::Matrix frame;
  instance->GetWorldMatrix(frame);
  SetMoverFrame(frame);
}

zyn::ServiceSlot<NpcLinkTraversalSteps>& NpcLinkTraversalStepsSlot() {
  // Built before the slot that is given it, and so destroyed after it.
  static NpcLinkTraversals traversals;
  static zyn::ServiceSlot<NpcLinkTraversalSteps> slot(traversals);
  return slot;
}

// Estimates how many frames remain to the first path corner and how sharply the path bends there,
// for the animation to prepare the turn. It needs the clock already advanced for this step.
void NpcComponent::UpdateUpcomingTurn(float speedPerFrame) {
  NpcLocomotion& loco = locomotion;
  zyn::NavMover* mover = loco.mover.get();
  if (mover == nullptr || npcData == nullptr || npcData->locomotion.upcomingTurns == 0) return;
  // A negative count forces a query at once, and while free turning is allowed the corners are
  // asked for on each step.
  if (loco.cornerCount < 0 || loco.clock >= loco.nextCornerQuery || FreeTurningAllowed()) {
    loco.cornerCount = static_cast<int32_t>(mover->GetCorners(loco.corners, NpcLocomotion::kCorners));
    loco.nextCornerQuery = loco.clock + kCornerQueryInterval;
  }
  const zyn::InstanceHandle self = instance->handle;
  float since = (loco.clock - loco.turnStartTime) * kNpcTicksPerSecond;
  // The bend needs a leg before and a leg after the first corner, so a shorter list has no angle
  // to publish.
  if (loco.cornerCount < static_cast<int32_t>(NpcLocomotion::kCorners)) {
    zyn::VariableRef(self, "npc_turntime_upcoming").SetFloat(kNoCornerFrames);
    zyn::VariableRef(self, "npc_turntime_sincelast").SetFloat(since);
    return;
  }
  loco.pathFacingPoint = loco.corners[0];
  const zyn::Vector3 from = mover->GetPosition();
  const zyn::Vector3 a = {loco.corners[0].x - from.x, loco.corners[0].y - from.y, loco.corners[0].z - from.z, 0.0f};
  const zyn::Vector3 b = {loco.corners[1].x - loco.corners[0].x, loco.corners[1].y - loco.corners[0].y,
                          loco.corners[1].z - loco.corners[0].z, 0.0f};
  // The bend is the heading of the second leg minus that of the first, wrapped so that it takes
  // the short way round.
  const float angle = zyn::WrapAnglePi(zyn::FastAtan2(b.x, -b.y) - zyn::FastAtan2(a.x, -a.y));
  float frames = a.Length();
  // At one unit per frame or less the distance itself serves as the frame count, which avoids
  // dividing by a speed near zero. A corner 120 units away at 6 units per frame is 20 frames off:
  // its angle is published, but its turn does not start yet.
  if (speedPerFrame > 1.0f) frames /= speedPerFrame;
  const float arrival = loco.clock + frames * kSecondsPerFrame;
  // Keeps the earlier of the two times, so new corners are fetched once this one should have been
  // reached.
  loco.nextCornerQuery = std::fmin(loco.nextCornerQuery, arrival);
  if (frames > kLeastCornerFrames && frames < kMostCornerFrames) {
    const float degrees = angle * kStepDegreesPerRadian;
    zyn::VariableRef(self, "npc_turnangle_upcoming").SetFloat(degrees);
    // The start time is set to the arrival, which is still ahead. On the next steps the time since
    // the turn is therefore negative and this test fails, so one corner does not start its turn
    // again and again.
    if (frames < kCornerTurnFrames && frames < since) {
      loco.turnStartTime = arrival;
      since = loco.clock - arrival;
      zyn::VariableRef(self, "npc_turnangle_last").SetFloat(degrees);
    }
  }
  zyn::VariableRef(self, "npc_turntime_upcoming").SetFloat(frames);
  zyn::VariableRef(self, "npc_turntime_sincelast").SetFloat(since);
}

// Order matters: the clock moves first because the corner queries compare against it, and
// lastPosition and lastHeading are renewed only after the velocity and turn rate have been
// measured from their old values.
void NpcComponent::UpdateLocomotion(float dt) {
  if (instance == nullptr) return;
  NpcLocomotion& loco = locomotion;
  loco.clock += dt;
  UpdateMotion(dt);
  loco.lastPosition = instance->position;
  // When the mover may not move a grounded NPC, it is synchronised with the instance instead.
  if (!moveAllowed && !loco.flying) SyncMoverToInstance(loco.velocity);
  UpdateHeadTracking();

  const float heading = ForwardHeading(*instance);
  // Wrapping handles the jump at half a turn: from 3.1 to -3.1 radians is a step of about 0.083,
  // not -6.2. Over 1/30 s that is roughly 143 degrees per second.
  const float rate = zyn::WrapAnglePi(heading - loco.lastHeading) * kStepDegreesPerRadian / (dt > 0.0f ? dt : kNoTimeFrame);
  loco.measuredTurnRate = rate;
  zyn::VariableRef(instance->handle, "npc_turnrate").SetFloat(rate);
  loco.turnRateRing[loco.turnRateRingIndex] = rate;
  // Advanced after the write, unlike the speed ring; the average below does not depend on the
  // order of the samples.
  loco.turnRateRingIndex = (loco.turnRateRingIndex + 1) % static_cast<int32_t>(NpcLocomotion::kRingSamples);
  float sum = 0.0f;
  for (float sample : loco.turnRateRing) sum += sample;
  zyn::VariableRef(instance->handle, "npc_turnrate_filtered").SetFloat(sum * (1.0f / NpcLocomotion::kRingSamples));
  loco.lastHeading = heading;
}
