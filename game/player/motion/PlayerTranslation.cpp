// The player's translation: every move names its motion source, is booked per source for the
// current game-clock frame and, in single player, counted as distance travelled. Also the
// force table's integration, which moves the player as source 1, and its vertical reset.

#include <algorithm>
#include <cmath>

#include "engine/core/math/Angles.h"
#include "engine/instance/Instance.h"
#include "engine/instance/componentcore/TransformComponent.h"
#include "engine/instance/components/BallisticComponent.h"
#include "engine/instance/hierarchy/HierarchyComponent.h"
#include "game/components/GameplayComponentArrays.h"
#include "game/components/StatsComponent.h"
#include "engine/physics/PhysicsBody.h"
#include "game/components/neighbours/ShellNeighbour.h"
#include "game/physics/ProxyComponent.h"
#include "game/physics/ProxyComponentArray.h"
#include "game/player/Player.h"
#include "game/player/statecontrol/PlayerStateControl.h"
#include "game/player/PlayerFrame.h"
#include "game/player/PlayerOperations.h"
#include "game/player/services/PlayerAnimationService.h"
#include "game/player/services/network/PlayerNetwork.h"
#include "game/player/services/network/PlayerProfileStatistics.h"

namespace zyn {

namespace {
// Distance is counted in whole steps of 100 units; a single move of 1000 or more (a teleport,
// a respawn) is no walking and never reaches the profile.
constexpr float kDistanceStep = 100.0f;
constexpr float kLongestCountedMove = 1000.0f;
constexpr const char* kTravelStatistic = "i32_SpTravDistance";
// A teleport lands this far above the asked position and lets the ground catch the player.
constexpr float kTeleportLift = 50.0f;
// The proxy mask bit a teleport clears.
constexpr uint32_t kTeleportProxyMaskBit = 5;
// The state-control truths that record the warp mark and warp back to it, and how many
// frames of displacement the mark lies behind the player.
constexpr int16_t kRecordWarpMark = 645;
constexpr int16_t kWarpToMark = 646;
constexpr float kWarpMarkFramesBack = 7.0f;
// A hierarchy move smaller than this on every axis is no move.
constexpr float kHierarchyMoveEpsilon = 1.0f / 16384.0f;

// The instance's current root and bone matrices move by the delta.
void ShiftSegmentMatrices(const Instance* instance, const Vector3& delta) {
  TransformComponent* transform = TransformComponent::Of(instance);
  if (transform == nullptr || transform->current == nullptr) return;
  for (Matrix* m = transform->RootMatrix(); m != transform->current + transform->matrixCount; ++m) {
    m->m[3][0] += delta.x;
    m->m[3][1] += delta.y;
    m->m[3][2] += delta.z;
  }
}

bool FirstControllerTruth(const Player& player, int16_t entry) {
  const StateControl* first = player.stateControl != nullptr ? player.stateControl->Controller(0) : nullptr;
  uint8_t value = 0;
  return first != nullptr && first->GetPropertyBool(entry, &value) && value != 0;
}

bool AnimationDrives(Player& player, uint32_t source, bool translation) {
  return PlayerAnimationService::DrivesSource(GetPlayerAnimation().RootMotionMode(*player.instance), source,
                                              translation);
}

void StartTranslationFrame(Player& player) {
  const uint32_t now = GetShellNeighbour().GameClockMs();
  if (now == player.motion.translationStamp) return;
  player.motion.translationStamp = now;
  player.motion.positionAtFrameStart = player.instance->position;
  for (Vector3& bySource : player.motion.translationBySource) bySource = {};
}

void CountDistance(Player& player, float dx, float dy, float z) {
  if (!GetPlayerNetwork().IsOffline()) return;
  const float h = std::sqrt(dx * dx + dy * dy);
  PlayerFrameCounts& counts = GetPlayerFrameCounts();
  counts.distance += h;
  counts.highest = std::max(counts.highest, z);
  Instance& instance = *player.instance;
  if (StatsComponent* stats = FindStatsComponent(&instance)) stats->accumulator += h / kDistanceStep;
  PlayerProfileStatistics& profile = GetPlayerProfileStatistics();
  if (h >= kLongestCountedMove || !profile.HasProfile(instance)) return;
  player.motion.distanceRemainder += h;
  if (player.motion.distanceRemainder < kDistanceStep) return;
  const auto steps = static_cast<int32_t>(player.motion.distanceRemainder / kDistanceStep);
  profile.AddSinglePlayerStatistic(instance, kTravelStatistic, steps);
  player.motion.distanceRemainder = 0.0f;  // the fraction is dropped
}

// Books the delta and writes the new position (the steps MoveBy and MoveTo share).
void ApplyMove(Player& player, uint32_t source, const Vector3& delta, const Vector3& target) {
  StartTranslationFrame(player);
  if (source < kMotionSourceCount) {
    Vector3& booked = player.motion.translationBySource[source];
    booked.x += delta.x;
    booked.y += delta.y;
    booked.z += delta.z;
  }
  CountDistance(player, delta.x, delta.y, target.z);
  player.instance->position = {target.x, target.y, target.z, player.instance->position.w};
  player.motion.lastWrittenPosition = player.instance->position;
}

// True while the instance hangs from a parent other than its linked instance.
bool DrivenByParent(const Player& player) {
  const Instance* parent = HierarchyParentOf(player.instance);
  return parent != nullptr && parent != player.GetLinkedInstance();
}
}  // namespace

const Vector3& Player::MoveBy(const Vector3& delta, uint32_t source) {
  Vector3 d = delta;
  if (!motion.skipSourceFilter && AnimationDrives(*this, source, true)) d = {};
  const Vector3& p = instance->position;
  ApplyMove(*this, source, d, {p.x + d.x, p.y + d.y, p.z + d.z, 0.0f});
  return instance->position;
}

void Player::MoveTo(const Vector3& position, uint32_t source) {
  Vector3 target = position;
  if (motion.moveToFilter && AnimationDrives(*this, source, false)) target = motion.lastWrittenPosition;
  const Vector3& last = motion.lastWrittenPosition;
  ApplyMove(*this, source, {target.x - last.x, target.y - last.y, target.z - last.z, 0.0f}, target);
}

void Player::ResetPosition(const Vector3& position) {
  instance->position = position;
  motion.positionAtFrameStart = position;
  motion.lastWrittenPosition = position;
  for (Vector3& bySource : motion.translationBySource) bySource = {};
  motion.translationStamp = 0;
}

void Player::MoveAttachedHierarchy(const Vector3& point) {
  const Vector3 delta = {instance->position.x - point.x, instance->position.y - point.y,
                         instance->position.z - point.z, 0.0f};
  if (std::fabs(delta.x) <= kHierarchyMoveEpsilon && std::fabs(delta.y) <= kHierarchyMoveEpsilon &&
      std::fabs(delta.z) <= kHierarchyMoveEpsilon)
    return;
  ShiftSegmentMatrices(instance, delta);
  for (Instance* child = HierarchyFirstChildOf(instance); child != nullptr; child = HierarchyNextSiblingOf(child))
    ShiftSegmentMatrices(child, delta);
}

Vector3 Player::GetWorldVelocity() const {
  Vector3 velocity = forceTable.GetBodyVelocity(PlayerForceTable::kFrameWorld);
  if (Instance* linked = GetLinkedInstance()) {
    Vector3 carried = {};
    linked->GetVelocity(carried);
    velocity = {velocity.x + carried.x, velocity.y + carried.y, velocity.z + carried.z, 0.0f};
  }
  return velocity;
}

void Player::Teleport(const Vector3& position) {
  // A replica's markup is left through its network player; she lets go of hers here otherwise.
  if (!GetPlayerNetwork().LeaveMarkupRemotely(*instance)) ReleaseMarkupHold();
  forceTable.SetBodyVelocity({}, PlayerForceTable::kFrameWorld, "Teleport");
  const Vector3 lifted = {position.x, position.y, position.z + kTeleportLift, 0.0f};
  ResetPosition(lifted);
  ResetHeightFollow();
  // Her proxy stops, lets go of mask bit 5 and stands where she now stands.
  if (ProxyComponent* proxy = FindProxyComponent(instance)) {
    proxy->SetMaskBit(false, kTeleportProxyMaskBit);
    proxy->ResetTransform();
    if (proxy->body != nullptr) proxy->body->linearVelocity = {};
  }
  motion.sourceVectors[kSourceVerticalReset] = {};
}

void Player::UpdateWarpMarks() {
  if (FirstControllerTruth(*this, kRecordWarpMark)) {
    const Vector3& p = instance->position;
    const Vector3& d = frameDisplacement;
    motion.warpPosition = {p.x - kWarpMarkFramesBack * d.x, p.y - kWarpMarkFramesBack * d.y,
                           p.z - kWarpMarkFramesBack * d.z, 0.0f};
    motion.warpRotation = instance->rotation;
  }
  if (FirstControllerTruth(*this, kWarpToMark)) {
    Teleport(motion.warpPosition);
    ResetRotation(motion.warpRotation);
  }
  ResetGlobalFlagsForFrame();
}

float Player::GetTurnDelta(float direction) {
  Matrix target;
  turnDriver.GetTargetFrame(&target);
  const Vector3 facing = {-target.m[1][0], -target.m[1][1], -target.m[1][2], 0.0f};
  float delta = WrapAnglePi(HeadingOf(facing) - WrapAngleTwoPi(instance->rotation.z));
  constexpr float kFullTurn = 6.2831855f;
  while (delta < 0.0f && direction > 0.0f) delta += kFullTurn;
  while (delta > 0.0f && direction < 0.0f) delta -= kFullTurn;
  return delta;
}

void PlayerForceTable::Integrate(float dt) {
  if (finishWithin_ > 0.0f && finishWithin_ < dt) dt = finishWithin_;
  finishWithin_ = kNoFinish;
  Player* player = Player::Of(instance_);
  if (player == nullptr || Record() == nullptr || !enabled_ || DrivenByParent(*player)) return;
  // The link would carry the player while it moves: it is suspended for the step.
  player->DetachFromLinkedInstance();
  // The slots are forces: their sum is what the ballistic step accelerates the body by, so a
  // velocity an activity set this frame (a take-off) carries on into the step.
  Vector3 sum = SumForces();
  if (bodyFrame_ == kFramePlayer) sum = ToPlayerFrame(sum);
  Record()->acceleration = sum;
  Vector3 moved = instance_->position;
  BallisticStep(moved, dt);
  const Vector3& p = instance_->position;
  const Vector3 delta = {moved.x - p.x, moved.y - p.y, moved.z - p.z, 0.0f};
  player->AddSourceVector(delta, kSourceForces);
  player->MoveBy(delta, kSourceForces);
  player->ReattachToLinkedInstance();
}

void PlayerForceTable::ResetToVerticalSpeed(float z, const char* reason) {
  enabled_ = 1;
  ClearAll(reason);
  const Vector3 world = GetBodyVelocity(kFrameWorld);
  Player* player = Player::Of(instance_);
  if (player != nullptr && !world.IsNearZero()) player->SetSourceVector(world, kSourceVerticalReset);
  if (z != 0.0f) SetForce(kVerticalSpeedSlot, kFrameWorld, 0.0f, 0.0f, z, reason, 1.0f);
  SetBodyVelocity({0.0f, 0.0f, z, 0.0f}, kFrameWorld, reason);
  for (float& limit : speedLimits) limit = kNoLimit;
}

}  // namespace zyn
