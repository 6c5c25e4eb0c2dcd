/*
 * Keeps the dense handle lists of individuals and squads, and answers questions about who is
 * around by scanning them. Entries are handles, not pointers: the scans resolve each one afresh
 * and pass over those whose instance is gone. The counts bound every walk, and removal fills a gap
 * with the last entry, so an index is good only until the next removal. Reset brings lists,
 * timers, tuning and flags back to their starting values, then takes up the level's settings.
 */
#include "game/npc/BattleConductor.h"

#include "engine/camera/components/CameraComponent.h"
#include "engine/camera/components/CameraComponentArray.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "engine/instance/componentcore/TransformComponent.h"
#include "engine/instance/drawing/InstanceDrawable.h"
#include "game/npc/NpcClock.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/NpcSeams.h"
#include "game/npc/NpcSteps.h"
#include "game/player/senses/SenseWorld.h"

namespace {

// How long a shared group target stays sensed.
constexpr float kSharedTargetSeconds = 30.0f;
// The vertical difference of the ally test counts this many times.
constexpr float kAllyHeightWeight = 2.0f;

NpcComponent* NpcOf(const zyn::Instance* instance) { return GetInstanceNpcComponent(instance); }

// The distance that counts an NPC as out of sight: the near activation range for drawables
// counted as drawn near, else the far one.
float DrawDistanceOf(const zyn::Instance& instance) {
  const zyn::TransformComponent* transform = zyn::TransformComponent::Of(&instance);
  // Zero means no known range; FindNpcToDespawn then does not count the instance as beyond it.
  if (transform == nullptr) return 0.0f;
  const zyn::InstanceDrawable* drawable = zyn::InstanceDrawable::Of(&instance);
  const bool near = drawable != nullptr && (drawable->flags & zyn::InstanceDrawable::kDrawnCounted) != 0;
  return static_cast<float>(static_cast<int32_t>(near ? transform->nearActivation : transform->farActivation));
}

}  // namespace

bool NearestCameraDistanceSquared(const zyn::Vector3& position, float* out) {
  zyn::CameraComponent* camera = zyn::CameraComponentArray::Get().FindNearestViewComponent(position);
  // `out` stays unwritten here, so callers must test the result before reading it.
  if (camera == nullptr) return false;
  const zyn::Vector3& at = camera->baseState.position;
  const float dx = at.x - position.x, dy = at.y - position.y, dz = at.z - position.z;
  *out = dx * dx + dy * dy + dz * dz;
  return true;
}

BattleConductor& BattleConductor::Get() {
  static BattleConductor conductor;
  return conductor;
}

void BattleConductor::Reset() {
  // The blockers live outside the conductor, so clearing its own arrays would not release them.
  zyn::GetNavTemporaryBlockers().RemoveAll();
  for (zyn::InstanceHandle& handle : individuals_) handle = {0, 0};
  for (zyn::InstanceHandle& handle : squads_) handle = {0, 0};
  for (zyn::InstanceHandle& handle : assaulters_) handle = {0, 0};
  for (EngagementRecord& record : records_) record = {};
  individualCount_ = 0;
  squadCount_ = 0;
  assaulterCount_ = 0;
  recordCount_ = 0;
  intensityTable_.clear();
  intensityPeak_ = {};
  intensity = 0.0f;
  intensitySettings = {};
  flankAngleDegrees = kDefaultFlankAngleDegrees;
  for (BlastPoint& blast : blastPoints_) blast = {};
  for (ThrownObject& thrown : recentThrows_) thrown = {};
  blastRadius = kDefaultBlastRadius;
  blastHoldTime = kDefaultBlastHoldSeconds;
  suppressionMode = 0;
  nextAssaultTime = 0;
  alarmUntil = 0;
  investigationGateTime_ = 0;
  suppression_ = 0;
  ClearWaveTarget();
  for (ConductorAlarmMark& alarm : recentAlarms_) alarm = {};
  // Only the stamps are zeroed; the array and its size stay. Before any array is made the count is
  // 0 and the loop does nothing.
  for (int32_t i = 0; i < tokenCount_; ++i) tokens_[i] = 0;
  // Bits are set first, then cleared; bits outside both masks survive. For example 0x0E becomes
  // 0x1F, then 0x11: attacks on players and intensity on, the rest off.
  controlFlags = static_cast<uint8_t>((controlFlags | kAttacksOnPlayers | kIntensityEnabled) &
                                      ~(kExplicitSettings | kResetFlagBits));
  nextDecayTime = 0;
  // The limit that stands when no settings block is current.
  baseAssaultLimit_ = 1;
  dynamicDifficulty = kDefaultDynamicDifficulty;
  // Comes after the limit is set to 1, so that a limit copied from a new block is not overwritten.
  SetSettings(nullptr, 0);
  // The level's limit holds again after every reset, also when its settings stay the same.
  if (settings_ != nullptr) baseAssaultLimit_ = settings_->baseAssaultLimit;
}

void BattleConductor::AddIndividual(zyn::Instance* instance) {
  // The cap of 255 is also the largest value the 8-bit count holds, so it cannot wrap. A player
  // refused here gets no intensity entry either.
  if (instance == nullptr || individualCount_ >= kMaxIndividuals) return;
  individuals_[individualCount_++] = instance->handle;
  // The average is taken before the entry exists, so a newcomer does not shift it: with entries 40
  // and 60 the new one starts at 50. An entry already stored for the key keeps its value.
  if ((instance->flags & zyn::Instance::kPlayerFlag) != 0 && GetNpcNetwork().Role() == NpcNetRole::kOffline)
    intensityTable_.emplace(IntensityKey(*instance), AverageIntensity());
}

// Stale entries are cleared on the way to the one sought. Removing B from [A, stale, B, C] moves C
// into the second place, then drops B from the end, leaving [A, C]. If the instance's own handle
// no longer resolves, its entry goes as a stale one and the walk runs to the end.
void BattleConductor::RemoveIndividual(zyn::Instance* instance) {
  if (instance == nullptr) return;
  uint32_t i = 0;
  while (i < individualCount_) {
    const zyn::InstanceHandle handle = individuals_[i];
    zyn::Instance* listed = handle.IsSet() ? zyn::GetInstance(handle) : nullptr;
    if (listed != nullptr && listed != instance) {
      ++i;
      continue;
    }
    // `i` stays put after a removal, because the entry moved into its place has not been examined
    // yet.
    --individualCount_;
    if (i != individualCount_) individuals_[i] = individuals_[individualCount_];
    individuals_[individualCount_] = {0, 0};
    if (listed == instance) return;  // its entry was the one sought
  }
}

zyn::Instance* BattleConductor::GetIndividualAt(uint32_t i) const {
  return i < individualCount_ ? zyn::GetInstance(individuals_[i]) : nullptr;
}

void BattleConductor::AddSquad(zyn::Instance* squadObject) {
  if (squadObject == nullptr || squadCount_ >= kMaxSquads) return;
  squads_[squadCount_++] = squadObject->handle;
}

zyn::Instance* BattleConductor::GetSquadInstanceAt(uint32_t i) const {
  return i < squadCount_ ? zyn::GetInstance(squads_[i]) : nullptr;
}

zyn::Instance* BattleConductor::FindNpcToDespawn(int32_t group, float minAgeSeconds, bool despawnableOnly,
                                                 bool excludeGroup) const {
  zyn::Instance* best = nullptr;
  // Below any squared distance, so even an NPC exactly at the camera can become the first
  // candidate.
  float bestDistance = -1.0f;
  int bestBeyond = 0;
  const uint32_t now = NpcNow();
  for (uint32_t i = 0; i < individualCount_; ++i) {
    zyn::Instance* instance = zyn::GetInstance(individuals_[i]);
    NpcComponent* npc = NpcOf(instance);
    if (npc == nullptr) continue;
    // Drops members when excluding and non-members otherwise. With group 5 and excludeGroup set,
    // an NPC of group 5 is skipped and one of group 7 stays.
    if (group >= 0 && (npc->spawnGroupId == group) == excludeGroup) continue;
    if (npc->despawnRequested || (despawnableOnly && !npc->IsDespawnable())) continue;
    // The unsigned subtraction keeps the age right even if the millisecond clock has wrapped since
    // the spawn.
    if (minAgeSeconds >= 0.0f && static_cast<float>(now - npc->spawnTime) * kNpcMsToSeconds < minAgeSeconds) continue;
    float d2 = 0.0f;
    if (!NearestCameraDistanceSquared(instance->position, &d2)) continue;
    const float draw = DrawDistanceOf(*instance);
    // Compared as squares to spare a root: a range of 100 gives 10000, so a camera 120 away
    // (14400) is beyond it.
    const int beyond = draw > 0.0f && draw * draw < d2 ? 1 : 0;
    if (beyond >= bestBeyond && d2 > bestDistance) {
      best = instance;
      bestDistance = d2;
      bestBeyond = beyond;
    }
  }
  return best;
}

bool BattleConductor::IsAllyNear(const zyn::Instance* instance, const zyn::Vector3& point, float radius) const {
  if (instance == nullptr) return false;
  const float r2 = radius * radius;
  zyn::SenseWorld& world = zyn::GetSenseWorld();
  const NpcComponent* self = NpcOf(instance);
  // An instance without an NPC component, on either side of the test, counts as alliance 0.
  const int32_t mine = self != nullptr ? self->alliance : 0;
  for (uint32_t i = 0; i < individualCount_; ++i) {
    const zyn::Instance* other = zyn::GetInstance(individuals_[i]);
    if (other == nullptr || other == instance) continue;
    const NpcComponent* npc = NpcOf(other);
    if (!world.AreAlliancesFriendly(mine, npc != nullptr ? npc->alliance : 0)) continue;
    if (npc != nullptr && npc->dead) continue;
    const float dx = other->position.x - point.x, dy = other->position.y - point.y;
    // With radius 300 (90000), an ally 200 away and 100 higher gives 40000 + 40000 and is near;
    // one 250 away at that height gives 102500 and is not.
    const float dz = kAllyHeightWeight * (other->position.z - point.z);
    if (dx * dx + dy * dy + dz * dz < r2) return true;
  }
  return false;
}

// Sharing runs one way: this NPC learns its mates' targets, and they learn nothing from it.
void BattleConductor::ShareGroupTargets(NpcComponent& npc) const {
  if (npc.spawnGroupId < 0) return;
  for (uint32_t i = 0; i < individualCount_; ++i) {
    NpcComponent* mate = NpcOf(zyn::GetInstance(individuals_[i]));
    if (mate == nullptr || mate->spawnGroupId != npc.spawnGroupId || mate->alliance != npc.alliance) continue;
    if (zyn::Instance* target = mate->GetTarget()) GetNpcSteps().Sense(npc, *target, kSharedTargetSeconds);
  }
}

int32_t BattleConductor::GetNumIndividuals(int32_t spawnGroup, bool npcsOnly, bool skipDespawning,
                                           bool despawnableOnly, bool skipFlagged, bool skipDead) const {
  // The shortcut ignores skipFlagged and skipDead, and the stored count includes entries whose
  // handle is stale.
  if (spawnGroup < 0 && !npcsOnly && !skipDespawning && !despawnableOnly) return individualCount_;
  int32_t count = 0;
  for (uint32_t i = 0; i < individualCount_; ++i) {
    zyn::Instance* individual = GetIndividualAt(i);
    if (individual == nullptr) continue;
    const NpcComponent* npc = NpcOf(individual);
    if (npc == nullptr) {
      const zyn::ObjectComponent* object = zyn::GetObjectComponent(individual);
      const bool settled = object != nullptr && (object->stateFlags & zyn::ObjectComponent::kInitialised) != 0;
      // Group 0 admits non-NPCs just as a negative group does, while group 3 leaves them out. One
      // without an object component is not settled, so despawnableOnly does not drop it.
      if (!npcsOnly && spawnGroup <= 0 && !(despawnableOnly && settled)) ++count;
      continue;
    }
    // npcData is read only when skipFlagged is asked, and must be set then. Unlike for non-NPCs,
    // group 0 is a real filter here: an NPC of group 2 is left out.
    const bool excluded = (skipFlagged && npc->npcData->LeftOutOfCounts()) ||
                          (spawnGroup >= 0 && npc->spawnGroupId != spawnGroup) ||
                          (skipDespawning && npc->despawnRequested) || (despawnableOnly && !npc->IsDespawnable()) ||
                          (skipDead && npc->dead);
    if (!excluded) ++count;
  }
  return count;
}
