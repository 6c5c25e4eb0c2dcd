// The NPC's body following its mover each frame: the mover's position and orientation, or
// under root motion the motion the mover asks of the animation; the surface orientation; and
// after physics, the motion the body actually made handed back to the mover.

#include <cmath>

#include "engine/core/math/Euler.h"
#include "engine/core/math/Matrix.h"
#include "engine/core/math/Angles.h"
#include "engine/core/math/Scalar.h"
#include "engine/core/variables/VariableRef.h"
#include "engine/instance/Instance.h"
#include "game/npc/NpcComponentArray.h"
#include "game/npc/NpcGeometry.h"
#include "game/npc/locomotion/NpcBodyAxes.h"
#include "game/npc/locomotion/NpcLocomotionEntries.h"

namespace {

/// Bit of the definition's flag word that keeps the body from rolling with the surface.
constexpr uint32_t kNoSurfaceRoll = 0x2;
/// Bit of the definition's mover flags that lets a root-motion NPC turn freely along its path.
constexpr uint32_t kFreeTurning = 0x1000;
/// Free turning leaves a facing error up to this (1.5 degrees) alone.
constexpr float kFreeTurnSlack = 1.5f * 0.017453292f;
/// A desired horizontal speed squared above this turns the mover to face along it.
constexpr float kLeastOrientedSpeedSquared = 1.0f;

const char* const kSyncLabel = "Sync instance with mover";
const char* const kDesiredMotionLabel = "Mover desired motion";
const char* const kSurfaceLabel = "Orient to surface";

float Heading(const zyn::Euler& angles) { return angles.z; }

}  // namespace

void NpcComponent::SyncInstanceWithMover() {
  if (instance == nullptr) return;
  zyn::NavMover* mover = locomotion.mover.get();
  bool follow = locomotion.groundFollow;
  bool orient = false;
  bool groundFollow = false;
  if (!moveAllowed) {
    orient = true;
    groundFollow = true;
  } else if (!moverRunning) {
    orient = true;
    follow = true;
  } else if (mover != nullptr) {
    // The mover drives the body (without one, the motion record is the body's own).
    const NpcMotionRecord motion = locomotion.bodyMotion;
    zyn::Vector3 position = motion.position;
    if (follow && instance->position.z < position.z) position.z = instance->position.z;
    CorrectPosition(position, kNpcSourceMover, kSyncLabel);
    if (!(RootMotionOn() && FreeTurningAllowed())) {
      zyn::Matrix frame;
      frame.FromQuaternion(motion.orientation);
      CorrectRotationFromMatrix(frame, kNpcSourceMover, kSyncLabel);
    }
  }
  if (!groundFollow) {
    if (RootMotionOn()) {
      if (mover != nullptr) {
        zyn::Vector3 velocity = {};
        float turnRate = 0.0f;
        if (moverRunning) mover->GetDesiredMotion(&velocity, &turnRate);
        SetClientMotion(velocity, turnRate);
        const float ticks = lastFrameTime * kNpcTicksPerSecond;
        const float step = ticks / kNpcTicksPerSecond;
        const zyn::Vector3 to = {instance->position.x + velocity.x * step, instance->position.y + velocity.y * step,
                                 instance->position.z + velocity.z * step, 0.0f};
        CorrectPosition(to, kNpcSourceMover, kDesiredMotionLabel);
        AddYaw(turnRate * step * zyn::kRadiansPerDegree, kNpcSourceMover);
        if (FreeTurningAllowed()) TurnAlongPath(step);
      }
      orient = true;
      groundFollow = true;
    } else if (follow) {
      groundFollow = true;
    }
  }
  if (groundFollow) UpdateGroundFollow(lastFrameTime, false, false);
  if (orient) OrientToSurface();
}

bool NpcComponent::FreeTurningAllowed() const {
  const zyn::NavMover* mover = locomotion.mover.get();
  if (mover == nullptr || npcData == nullptr || !RootMotionOn() || (npcData->moverFlags & kFreeTurning) == 0) return false;
  return mover->IsActive() && !mover->IsWaiting() && !mover->IsTurning() && !mover->HasPendingLink() &&
         !mover->IsTraversing();
}

void NpcComponent::TurnAlongPath(float seconds) {
  const zyn::Vector3& corner = locomotion.pathFacingPoint;
  if (std::fabs(YawToPoint(BodyForward(*instance), corner)) <= kFreeTurnSlack) return;
  TurnTowardsPoint(corner, GetTurnRate() * seconds, nullptr, kNpcSourceRateLimitedTurn);
}

void NpcComponent::OrientToSurface() {
  if (instance == nullptr || npcData == nullptr || !RootMotionOn()) return;
  if (npc_locomotion_entries::ReadFlag(*this, npc_locomotion_entries::kOnNavHelper)) return;
  zyn::Euler angles = {0.0f, 0.0f, Heading(instance->rotation), zyn::kEulerOrderDefault};
  if (!locomotion.settings->keepUpright && locomotion.mover != nullptr) {
    zyn::Matrix frame;
    frame.FromQuaternion(locomotion.mover->GetOrientation());
    zyn::Euler surface;
    surface.FromMatrix(frame);
    angles.x = surface.x;
    if ((npcData->flags & kNoSurfaceRoll) == 0) angles.y = surface.y;
  }
  CorrectEulerRotation(angles, kNpcSourceSurface, kSurfaceLabel);
}

void NpcComponent::SetClientMotion(const zyn::Vector3& velocity, float turnRateDegrees) {
  if (instance == nullptr) return;
  zyn::VariableRef(instance->handle, "npc_client_motion_velocity_cm_per_sec").SetVector(velocity.x, velocity.y, velocity.z);
  zyn::VariableRef(instance->handle, "npc_client_motion_turn_rate_deg_per_sec").SetFloat(turnRateDegrees);
}

void NpcComponent::PostMotionUpdate(float dt) {
  zyn::NavMover* mover = locomotion.mover.get();
  if (mover == nullptr || instance == nullptr) return;
  ClampToPlannerMesh(dt);
  if (locomotion.resyncMover) {
    locomotion.desiredVelocity = locomotion.resyncVelocity;
    WarpMover(nullptr);
    locomotion.resyncMover = false;
  }
  if (!RootMotionOn()) return;
  zyn::Vector3 desired = {};
  float desiredTurn = 0.0f;
  mover->GetDesiredMotion(&desired, &desiredTurn);
  // A frame without ticks (paused) made no motion to report.
  const float ticks = dt * kNpcTicksPerSecond;
  if (ticks > 0.0f) {
    const zyn::Vector3& was = locomotion.bodyMotion.position;
    const float rate = kNpcTicksPerSecond / ticks;
    const zyn::Vector3 actual = {(instance->position.x - was.x) * rate, (instance->position.y - was.y) * rate,
                                 (instance->position.z - was.z) * rate, 0.0f};
    zyn::Matrix frame;
    frame.FromQuaternion(locomotion.bodyMotion.orientation);
    zyn::Euler before;
    before.FromMatrix(frame);
    const float turned = zyn::WrapAnglePi(Heading(instance->rotation) - Heading(before));
    mover->SetActualMotion(actual, turned * kNpcDegreesPerRadian * rate);
  }
  if (npc_locomotion_entries::ReadFlag(*this, npc_locomotion_entries::kFaceAlongMove) && desired.LengthSquaredXY() > kLeastOrientedSpeedSquared && locomotion.orientedMovement) {
    zyn::Vector3 direction = desired;
    direction.NormalizeOrZero();
    mover->SetDesiredDirection(direction);
  }
}

void UpdateAllNpcPostMotion(float dt) {
  NpcComponentStore& array = NpcComponentArray();
  for (uint16_t slot = array.FirstUsedSlot(); slot != zyn::kNoLink; slot = array.NextUsedSlot(slot)) {
    if (NpcComponent* npc = array.Find(slot, array.OwnerOf(slot))) npc->PostMotionUpdate(dt);
  }
}
