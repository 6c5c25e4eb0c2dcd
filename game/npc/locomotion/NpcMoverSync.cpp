// Keeping an NPC's mover and its instance together: creation and warps onto the instance,
// the drift check, pushes and frames, release, projection, the arrival and stuck checks.

#include <cmath>

#include "engine/collision/geometry/VectorOps.h"
#include "engine/instance/Instance.h"
#include "engine/navigation/AIMiddleware.h"
#include "engine/navigation/NavigationQueries.h"
#include "game/npc/NpcClock.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/NpcComponentArray.h"
#include "game/npc/NpcGeometry.h"
#include "game/npc/NpcSeams.h"

namespace {

/// Farther than this from its area (horizontally, squared: 300) the NPC is off the mesh.
constexpr float kOffMeshSquared = 90000.0f;
/// The drift the check lets pass.
constexpr float kDriftAllowed = 75.0f;
/// A projection within this (squared: 100) serves.
constexpr float kProjectionServesSquared = 10000.0f;
/// The nearest navigable point counts within this (squared: 300) of the NPC.
constexpr float kNearNavigationSquared = 90000.0f;
/// The state-control action that takes an NPC to its arrival.
constexpr int32_t kArrivalAction = 369;
/// The mover mode of an arrived mover.
constexpr int32_t kMoverArrived = 2;
/// Below this speed a moving NPC counts as too slow; less motion than this in a frame as none.
constexpr float kStuckSpeed = 100.0f;
constexpr float kStuckMotion = 0.09f;
// Results of CheckStuck. 0 also covers an NPC that looks stuck but has not been so for long
// enough.
constexpr int32_t kStuckNone = 0;
constexpr int32_t kStuckNoMover = 1;
constexpr int32_t kStuckBlocked = 2;
constexpr int32_t kStuckSlow = 3;
constexpr int32_t kStuckStill = 4;
constexpr int32_t kStuckSecondFlag = 5;
constexpr int32_t kStuckFirstFlag = 6;


}  // namespace

bfx::AreaFilter NpcComponent::QueryFilter() const {
  bfx::AreaFilter filter;
  // Set before FillAreaFilter runs, so these wide masks stand for whatever it leaves alone.
  filter.blockMask = 0xFFFF;
  filter.allowedFlags = UINT32_MAX;
  filter.linkKinds = UINT32_MAX;
  FillAreaFilter(&filter, false);
  return filter;
}

uint32_t NpcComponent::QueryLayer() const {
  // The layer can change when settings are created or reset, so callers ask for it at each query
  // instead of keeping it.
  return static_cast<uint32_t>(locomotion.settings != nullptr ? locomotion.settings->planLayer : navLayer);
}

bool NpcComponent::CreateMover() {
  locomotion.motion.flags = 0;
  locomotion.moverMode = 0;
  if (npcData == nullptr || (npcData->moverFlags & NpcData::kHasMoverTuning) == 0) {
    locomotion.flying = false;
    locomotion.mover.reset();
    locomotion.settings.reset();
    return false;
  }
  // Has to exist before the area search below, because QueryLayer takes planLayer from it and
  // would otherwise fall back to navLayer.
  locomotion.settings = std::make_unique<zyn::NavMoverSettings>();
  ApplyMovementTuning(npcData->moveTuning[NpcData::kNormalTuning], locomotion.settings.get());
  bfx::AreaHandle area;
  zyn::GetAIMiddleware().GetNavAreaAtPosition(&area, instance->position, QueryLayer(), kNpcAreaSearchRange);
  locomotion.mover = zyn::GetNavigationQueries().CreateMover(*locomotion.settings, instance->position, area);
  if (locomotion.mover == nullptr) {
    ++GetNpcBirthCounts().moverless;
    // Without this QueryLayer would go on using the plan layer of a mover that was not created.
    locomotion.settings.reset();
    return false;
  }
  ++GetNpcBirthCounts().movers;
  WarpMover(nullptr);
  // Only the low byte counts: 0x100 leaves flying false, 0x101 sets it.
  locomotion.flying = (npcData->flightTuning.values[0] & 0xFF) != 0;
  return true;
}

// Puts the mover, and the path follower if there is one, exactly on the instance. The projected
// point serves only to set offMesh; the teleport uses the instance's own position even when it is
// off the mesh. A null velocity means desiredVelocity.
void NpcComponent::WarpMover(const zyn::Vector3* velocity) {
  if (locomotion.mover == nullptr) return;
  const zyn::Vector3 at = instance->position;
  bfx::AreaHandle area;
  zyn::GetAIMiddleware().GetNavAreaAtPosition(&area, at, QueryLayer(), kNpcAreaSearchRange);
  if (area.IsValid()) {
    const zyn::Vector3 projected = zyn::GetNavigationQueries().ClosestPoint(area, at);
    // Height is ignored. An offset of 200 on both x and y gives 80000 and stays on the mesh, while
    // 250 on both gives 125000 and is off it.
    locomotion.offMesh = zyn::vec::Sub(at, projected).LengthSquaredXY() > kOffMeshSquared;
  } else {
    locomotion.offMesh = true;
  }
  locomotion.mover->Teleport(at, GetInstanceForward(*instance), GetInstanceUp(*instance),
                             velocity != nullptr ? *velocity : locomotion.desiredVelocity, area);
  if (locomotion.pathFollower != nullptr) locomotion.pathFollower->Teleport(at);
  // CheckMoverDrift measures from this point, so leaving it out would make the same drift count
  // again after a warp.
  locomotion.lastSyncPosition = at;
}

// Warps only when three things hold: the instance moved more than 75 from the last synchronised
// position, the way from the mover to it is blocked, and their areas are not connected. The cheap
// distance test comes first and spares most of the navigation queries.
void NpcComponent::CheckMoverDrift() {
  if (locomotion.mover == nullptr) return;
  const zyn::Vector3 at = instance->position;
  const float drift = zyn::vec::Sub(at, locomotion.lastSyncPosition).Length();
  if (!(drift > kDriftAllowed)) return;
  zyn::NavigationQueries& nav = zyn::GetNavigationQueries();
  bfx::AreaHandle moverArea;
  locomotion.mover->GetCurrentArea(&moverArea);
  const zyn::Vector3 from = locomotion.mover->GetPosition();
  zyn::Vector3 direction = zyn::vec::Sub(at, from);
  direction.NormalizeOrZero();
  const bfx::AreaFilter filter = QueryFilter();
  // The probe starts at the mover but is as long as the drift, which is measured from
  // lastSyncPosition, so it need not end exactly at the instance.
  if (!nav.Probe(moverArea, from, direction, drift, filter).blocked) return;
  bfx::AreaHandle instanceArea;
  zyn::GetAIMiddleware().GetNavAreaAtPosition(&instanceArea, at, QueryLayer(), kNpcAreaSearchRange);
  // An instance without a valid area gives nothing to compare with, and the mover stays where it
  // is.
  if (instanceArea.IsValid() && !nav.AreasConnected(moverArea, instanceArea, filter)) WarpMover(nullptr);
}

// Takes a per-frame motion and drives the mover with it: a length of 5 becomes a speed of 150 per
// second. A vector near zero has no usable direction, so the instance's forward stands in while
// the speed stays near zero.
void NpcComponent::PushMover(const zyn::Vector3& v) {
  if (locomotion.mover == nullptr) return;
  const zyn::Vector3 forward = GetInstanceForward(*instance);
  zyn::Vector3 direction = v;
  if (v.IsNearZero())
    direction = forward;
  else
    direction.NormalizeOrZero();
  // A mover on a link is left to its traversal and gets neither the motion nor the facing.
  if (locomotion.mover->IsTraversing()) return;
  // Per-frame vectors are per 30 Hz frame.
  locomotion.mover->Move(direction, v.Length() * kNpcFramesPerSecond, 0);
  // Faces the way the instance does, so a sideways push does not ask the mover to look along it.
  locomotion.mover->SetFacing(forward);
}

void NpcComponent::SetMoverFrame(const zyn::Matrix& m) {
  if (locomotion.mover == nullptr) return;
  const zyn::Vector3 forward = GetMatrixForward(m);
  // Row 2 of the matrix is taken as the up axis and row 3 as the translation.
  const zyn::Vector3 up = {m.m[2][0], m.m[2][1], m.m[2][2], 0.0f};
  locomotion.mover->SetOrientation(forward, up);
  locomotion.mover->SetPosition({m.m[3][0], m.m[3][1], m.m[3][2], 0.0f});
}

void NpcComponent::SetMoverPosition(const zyn::Vector3& point, bool force) {
  NpcNetwork& network = GetNpcNetwork();
  // On a client the call is dropped unless forced.
  if (locomotion.mover == nullptr || (network.Role() == NpcNetRole::kClient && !force)) return;
  locomotion.mover->SetPosition(point);
  if (network.MastersObjectOf(*instance)) network.MarkFullUpdate(*instance);
}

void NpcComponent::ReleaseMover() {
  locomotion.mover.reset();
  locomotion.pathFollower.reset();
  hasMover = false;
  // Has to fall together with the follower: CheckArrived reads a set flag without a follower as
  // arrived, and CheckStuck skips its test while it is set.
  locomotion.hasPathFollower = false;
  locomotion.pathRequestPending = false;
}

// Writes out in either case; the result only tells whether the projection lies less than 100 away.
// Without a mover the point is copied and the result is false. out must not be the same vector as
// point, or the distance would come out as 0.
bool NpcComponent::ProjectPoint(const zyn::Vector3& point, zyn::Vector3* out) const {
  if (locomotion.mover == nullptr) {
    *out = point;
    return false;
  }
  *out = locomotion.mover->Project(point);
  return zyn::vec::Sub(*out, point).LengthSquared() < kProjectionServesSquared;
}

bool NpcComponent::IsNearNavigation() const {
  // An NPC whose data doesn't ask for the check passes without a query.
  if ((npcData->locomotionFlags & NpcData::kNearNavigationCheck) == 0) return true;
  if (locomotion.settings == nullptr) return false;
  const zyn::Vector3 at = locomotion.mover != nullptr ? locomotion.mover->GetPosition() : instance->position;
  zyn::Vector3 nearest = {};
  if (!zyn::GetNavigationQueries().NearestNavigablePoint(at, QueryLayer(), kNpcAreaSearchRange, &nearest)) return false;
  return zyn::vec::Sub(nearest, at).LengthSquared() <= kNearNavigationSquared;
}

bool NavigablePointNear(const zyn::Vector3& point, int32_t layer) {
  // A layer of 0 or less means there is nothing to check, so the point passes.
  if (layer <= 0) return true;
  zyn::Vector3 nearest = {};
  if (!zyn::GetNavigationQueries().NearestNavigablePoint(point, static_cast<uint32_t>(layer), kNpcAreaSearchRange, &nearest))
    return false;
  return zyn::vec::Sub(nearest, point).LengthSquared() <= kProjectionServesSquared;
}

bool NpcComponent::MoverIsFree() const {
  const zyn::NavMover* mover = locomotion.mover.get();
  return mover != nullptr && locomotion.settings != nullptr && locomotion.settings->hasGoal &&
         (npcData->flags & NpcData::kMoverMayBeFree) != 0 && mover->IsActive() && !mover->IsTurning() &&
         !mover->IsTraversing() && !mover->IsWaiting();
}

// More than a query: while the NPC has not arrived, a call may also start the arrival action. It
// still returns false then, and a later call reports the arrival. A path follower, when present,
// decides alone.
bool NpcComponent::CheckArrived() {
  if (locomotion.pathFollower != nullptr) return locomotion.pathFollower->HasArrived();
  if (locomotion.hasPathFollower) return true;
  NpcMotionState& motion = locomotion.motion;
  if (locomotion.mover != nullptr && motion.firstChannelKind != NpcMotionState::kChannelInUse &&
      locomotion.mover->HasReachedGoal()) {
    locomotion.moverMode = kMoverArrived;
    return true;
  }
  const bool onLink = locomotion.offMesh && (motion.linkFlags & NpcMotionState::kOnLink) != 0;
  // Skipped while that action is already requested, so repeated calls don't trigger it again, and
  // while the NPC is off the mesh on a link.
  if (requestedTransition != kArrivalAction && !onLink && TriggerAction(kArrivalAction)) {
    motion.flags = static_cast<uint8_t>(motion.flags & ~NpcMotionState::kArrivalPending);
    motion.mode = 1;
  }
  return false;
}

int32_t NpcComponent::CheckStuck(float seconds) {
  if (IsBusyOrBlocked() || locomotion.hasPathFollower) return kStuckNone;
  if (locomotion.mover == nullptr) return kStuckNoMover;
  // This may start the arrival action, so checking for being stuck has that side effect too.
  if (CheckArrived()) return kStuckNone;
  int32_t reason = kStuckNone;
  if (locomotion.mover->IsBlocked()) {
    reason = kStuckBlocked;
  } else {
    if (locomotion.mover->GetSpeed() < kStuckSpeed)
      reason = kStuckSlow;
    else if (zyn::vec::Sub(instance->position, previousPosition).Length() < kStuckMotion)
      reason = kStuckStill;
    // The two flags report at once, without waiting for the timer, and take precedence over slow
    // or still. A blocked mover doesn't get here.
    if (locomotion.stuckFlags.first) return kStuckFirstFlag;
    if (locomotion.stuckFlags.second) return kStuckSecondFlag;
    if (reason == kStuckNone) {
      locomotion.stuckTimerRunning = false;
      return kStuckNone;
    }
  }
  const uint32_t now = NpcNow();
  // One timer serves all the reasons, and changing from one to another doesn't restart it. With
  // seconds at 2, an NPC blocked at first and slow from the first second on returns kStuckSlow
  // after 2 seconds.
  if (!locomotion.stuckTimerRunning) {
    locomotion.stuckTimerRunning = true;
    locomotion.stuckSince = now;
    return kStuckNone;
  }
  return NpcSecondsSince(locomotion.stuckSince) >= seconds ? reason : kStuckNone;
}

void NpcComponent::ApproachPoint(const zyn::Vector3& target, zyn::Vector3* out) const {
  constexpr float kApproachSteps = 1.5f;
  const zyn::Vector3 at = instance->position;
  zyn::Vector3 direction = zyn::vec::Sub(target, at);
  if (direction.IsNormalizable())
    direction.NormalizeOrZero();
  else
    direction = GetInstanceForward(*instance);
  // The step is not cut to the target's distance: with an approachDistance of 100 it is 150, which
  // ends 90 beyond a target 60 away.
  const float step = kApproachSteps * npcData->approachDistance;
  *out = {at.x + direction.x * step, at.y + direction.y * step, at.z + direction.z * step, 0.0f};
}
