// The NPC's turns: a turn in place the state control runs, a direct turn about the up axis,
// and the turn of the mover's desired direction that the body follows at a limited rate.

#include <cmath>

#include "engine/core/math/Matrix.h"
#include "engine/core/math/Scalar.h"
#include "engine/core/variables/VariableRef.h"
#include "engine/instance/Instance.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/NpcGeometry.h"
#include "game/npc/locomotion/NpcBodyAxes.h"
#include "game/npc/NpcSeams.h"
#include "game/npc/locomotion/NpcLocomotionEntries.h"
#include "game/npc/statecontrol/NpcStateControl.h"
#include "game/npc/statecontrol/NpcStateEntries.h"
#include "platform/processor/PortableMath.h"
#include "game/player/statecontrol/StateControl.h"

namespace {

constexpr float kTurnDegreesPerRadian = 57.295776f;
constexpr float kTurnRadiansPerDegree = 0.017453292f;
/// TurnTowardsIfIdle's step: a frame's ticks at this many seconds each.
constexpr float kIdleSecondsPerTick = 0.033f;
/// A turn in place takes at least this turn rate (degrees per second) for its duration.
constexpr float kLeastTurnRate = 1.0f;
// A stepFlags bit that StartTurnInPlace drops once its transition has been accepted.
constexpr uint8_t kLinkStartPending = 0x2;
/// The facing mode a turn toward a direction gives the mover.
constexpr int32_t kFacingDirection = 3;
const char* const kTurnAroundUpLabel = "ApplyTurnAroundUp";
constexpr zyn::Vector3 kVertical = {0.0f, 0.0f, 1.0f, 0.0f};

// The signed angle from `from` to `to` about `up` (positive turns the heading up).
float SignedAngle(const zyn::Vector3& from, const zyn::Vector3& to, const zyn::Vector3& up) {
  // Neither direction has to be unit length: sine and cosine both carry the same product of the
  // two lengths, which the arctangent cancels. `up` must be a unit vector, or the projection below
  // is off. From (1, 0, 0) to (0, 2, 0) about +Z gives sine 2 and cosine 0, so a quarter turn,
  // positive.
  const zyn::Vector3 cross = zyn::Cross(from, to);
  const float sine = cross.x * up.x + cross.y * up.y + cross.z * up.z;
  const float upFrom = from.x * up.x + from.y * up.y + from.z * up.z;
  const float upTo = to.x * up.x + to.y * up.y + to.z * up.z;
  // The cosine of the two directions once both lie in the plane across `up`.
  const float cosine = (from.x * to.x + from.y * to.y + from.z * to.z) - upFrom * upTo;
  return zyn::FastAtan2(sine, cosine);
}

zyn::Vector3 Toward(const zyn::Instance& body, const zyn::Vector3& point) {
  return {point.x - body.position.x, point.y - body.position.y, point.z - body.position.z, 0.0f};
}

// Without settings the rate is 0. StartTurnInPlace then divides by kLeastTurnRate instead, and
// ContinueTurn's step becomes 0, so the body gets no yaw.
float MoverTurnRateDegrees(const NpcComponent& npc) {
  return npc.locomotion.settings != nullptr ? npc.locomotion.settings->turnRate : 0.0f;
}

}  // namespace

// A ready main controller decides alone, by the command it was last asked for; the locomotion's
// own motion kind counts only while there is no such controller.
bool NpcComponent::IsTurning() const {
  const zyn::StateControl* main = stateControl != nullptr ? stateControl->Controller(0) : nullptr;
  if (main != nullptr && main->IsReady()) {
    int32_t request = 0;
    return main->GetPropertyInt(npc_entries::kCommandId, &request) &&
           (request == npc_locomotion_entries::kTurnFromMover || request == npc_locomotion_entries::kTurnInPlace);
  }
  return locomotion.motion.kind == NpcLocomotion::kTurningInPlace;
}

// `angle` is in radians and goes to the network that way, while the locomotion and the instance
// variables hold degrees. `force` lets the angle through on an NPC that does not run its own
// movement. Only `newTurn` restarts the clock and the initial angle, so a running turn can be
// corrected without looking like a fresh one.
void NpcComponent::SetTurnAngle(float angle, bool force, bool newTurn) {
  if (instance == nullptr || (!RunsNpcMovement() && !force)) return;
  NpcNetwork& network = GetNpcNetwork();
  if (network.MastersObjectOf(*instance)) network.ShareTurnAngle(*instance, angle);
  NpcLocomotion& loco = locomotion;
  loco.turnAngle = angle * kTurnDegreesPerRadian;
  const zyn::InstanceHandle self = instance->handle;
  zyn::VariableRef(self, "npc_turnangle").SetFloat(loco.turnAngle);
  if (!newTurn) return;
  loco.turnStartTime = loco.clock;
  zyn::VariableRef(self, "npc_turntime_sincelast").SetFloat(0.0f);
  zyn::VariableRef(self, "npc_turnangle_initial").SetFloat(loco.turnAngle);
  loco.cornerCount = -1;
}

// The angle is stored before the transition is requested, so the state being entered finds this
// turn's values and not the last one's. A refused request leaves the motion kind alone, but angle
// and duration are still written.
void NpcComponent::StartTurnInPlace(float angle, bool fromMover) {
  SetTurnAngle(angle, false, true);
  if (RequestTransition(fromMover ? npc_locomotion_entries::kTurnFromMover : npc_locomotion_entries::kTurnInPlace)) {
    locomotion.stepFlags = static_cast<uint8_t>(locomotion.stepFlags & ~kLinkStartPending);
    locomotion.motion.kind = NpcLocomotion::kTurningInPlace;
  }
  if (instance == nullptr) return;
  // Ticks the turn lasts at the mover's rate: 90 degrees at 180 degrees per second is half of
  // kNpcTicksPerSecond. The lower bound on the rate keeps the division away from zero.
  const float frames = std::fabs(angle * kTurnDegreesPerRadian * kNpcTicksPerSecond) /
                       std::fmax(kLeastTurnRate, MoverTurnRateDegrees(*this));
  zyn::VariableRef(instance->handle, "npc_turntime").SetFloat(frames);
}

// Angles and `tolerance` are in radians. True means the body already faced the point within the
// tolerance, or that this step is large enough to close what is left.
bool NpcComponent::TurnTowards(uint32_t source, const zyn::Vector3& point, float dt, float rate, float tolerance) {
  if (instance == nullptr || npcData == nullptr) return false;
  const float angle = SignedAngle(BodyForward(*instance), Toward(*instance, point), BodyUp(*instance));
  bool result = std::fabs(angle) < tolerance;
  float r = angle;
  // r is what remains to reach the edge of the tolerance: with 0.1, an angle of 0.5 leaves 0.4 and
  // -0.5 leaves -0.4. An angle already inside is kept as it is.
  if (angle > tolerance) r = angle - tolerance;
  else if (angle < -tolerance) r = angle + tolerance;

  // A turn under way is steered on and its remaining angle refreshed, without newTurn, so its
  // start time and initial angle stay those of its beginning.
  if (IsTurning()) {
    ContinueTurn(point, dt, rate);
    SetTurnAngle(r, false, false);
    return dt * rate >= std::fabs(r) ? true : result;
  }
  if ((locomotion.stepFlags & NpcLocomotion::kNoTurningThisFrame) != 0) return result;
  // The setting is in degrees. Anything beyond it is too wide to slide through and becomes a turn
  // in place.
  const float threshold = npcData->locomotion.turnInPlaceThreshold * kTurnRadiansPerDegree + tolerance;
  if (std::fabs(r) > threshold) {
    ContinueTurn(point, dt, rate);
    StartTurnInPlace(r, false);
    return result;
  }
  // At rate 2 and dt 0.033 a step covers at most 0.066: an r of 0.4 is cut to that, while 0.05 is
  // covered whole and counts as reached.
  const float most = rate * dt;
  if (std::fabs(r) <= most) result = true;
  r = std::fmin(std::fmax(r, -most), most);
  // With the mover running, its desired direction has to change along with the body; otherwise the
  // frame is rotated directly by the clamped step.
  if (moveAllowed && moverRunning) ContinueTurn(point, dt, rate);
  else ApplyTurnAroundUp(source, r);
  return result;
}

// A negative rate asks for the mover's own, which is in degrees and is converted here; a given
// rate is already in radians per second.
void NpcComponent::ContinueTurn(const zyn::Vector3& point, float dt, float rate) {
  if (instance == nullptr) return;
  if (rate < 0.0f) rate = MoverTurnRateDegrees(*this) * kTurnRadiansPerDegree;
  TurnTowardsDirection(Toward(*instance, point), dt * rate, nullptr, kNpcSourceRateLimitedTurn);
}

// The step is measured in ticks, so a frame one tick long counts as 0.033 seconds. The tolerance
// is zero, so true facing is aimed for.
void NpcComponent::TurnTowardsIfIdle(uint32_t source, const zyn::Vector3& point, float rate) {
  if (!RunsNpcMovement() || IsTurning()) return;
  TurnTowards(source, point, lastFrameTime * kNpcTicksPerSecond * kIdleSecondsPerTick, rate, 0.0f);
}

// The angle is applied whole; limiting it is up to the caller. The mover is warped last, after the
// body's rotation has been corrected.
void NpcComponent::ApplyTurnAroundUp(uint32_t source, float angle) {
  if (instance == nullptr || !RunsNpcMovement()) return;
  zyn::Matrix frame;
  instance->GetWorldMatrix(frame);
  frame.RotateZ(zyn::Sin(angle), zyn::Cos(angle));
  CorrectRotationFromMatrix(frame, source, kTurnAroundUpLabel);
  if (locomotion.mover != nullptr) WarpMover(nullptr);
}

// The mover is given the full direction at once, while the body's yaw is cut to maxStep radians.
// Returns the signed yaw applied: -0.5 with a maxStep of 0.066 gives -0.066, and 0 means the body
// was not turned.
float NpcComponent::TurnTowardsDirection(const zyn::Vector3& direction, float maxStep, const zyn::Vector3* up,
                                         uint32_t source) {
  // A direction straight up or down has no heading to turn to.
  if (instance == nullptr || !RunsNpcMovement() || IsNearZeroXY(direction)) return 0.0f;
  if (zyn::NavMover* mover = locomotion.mover.get()) {
    zyn::Vector3 unit = direction;
    unit.NormalizeOrZero();
    mover->SetDesiredDirection(unit);
  }
  NpcNetwork& network = GetNpcNetwork();
  if (network.MastersObjectOf(*instance)) network.ShareFacingMode(*instance, kFacingDirection);
  float a = SignedAngle(BodyForward(*instance), direction, up != nullptr ? *up : kVertical);
  a = std::fmin(std::fmax(a, -maxStep), maxStep);
  if (a != 0.0f) AddYaw(a, source);
  return a;
}

float NpcComponent::TurnTowardsPoint(const zyn::Vector3& point, float maxStep, const zyn::Vector3* up, uint32_t source) {
  if (instance == nullptr) return 0.0f;
  return TurnTowardsDirection(Toward(*instance, point), maxStep, up, source);
}
