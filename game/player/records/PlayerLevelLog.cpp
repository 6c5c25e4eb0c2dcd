#include "game/player/records/PlayerLevelLog.h"

#include <cstdint>
#include <cstdio>
#include <span>

#include "engine/core/log/Log.h"
#include "game/player/InjuryState.h"
#include "game/player/Player.h"
#include "game/player/PlayerFrame.h"
#include "game/player/aim/AimUnits.h"
#include "engine/instance/Instance.h"
#include "game/components/projectiles/ProjectileContacts.h"
#include "game/player/records/PlayerList.h"
#include "game/player/animation/PlayerAnimNatives.h"
#include "game/player/combat/PlayerCombat.h"
#include "game/player/combat/PlayerShotTally.h"
#include "game/player/melee/FinisherActivity.h"
#include "game/player/melee/MeleeAttackActivity.h"
#include "game/player/melee/MeleeData.h"
#include "game/player/melee/MeleeSweepHit.h"
#include "game/player/melee/seize/SeizeSession.h"
#include "game/player/regions/RegionManager.h"
#include "game/player/script/PlayerBaseNatives.h"
#include "game/player/senses/PlayerSenses.h"
#include "game/player/statecontrol/PlayerStateTally.h"
#include "game/player/traversal/search/LevelJumpSearch.h"

namespace zyn {

namespace {
// The first player's height when the level started (main thread only).
float g_startHeight = 0.0f;

float FirstPlayerHeight() {
  PlayerList& players = GetPlayerList();
  return players.Count() != 0 && players.At(0).instance != nullptr ? players.At(0).instance->position.z : 0.0f;
}
// The first player's vertical offset of her root from the last placement.
float FirstPlayerRootDrop() {
  PlayerList& players = GetPlayerList();
  return players.Count() != 0 ? players.At(0).placementOffset : 0.0f;
}
// What the first player weighs on a platform she stands on.
float FirstPlayerWeight() {
  PlayerList& players = GetPlayerList();
  return players.Count() != 0 ? players.At(0).GetMassWithCarried() * GroundTracker::kWeightFactor : 0.0f;
}

// The first player's cover kind as a word.
const char* CoverKind(const PlayerCover& cover) {
  if (cover.IsCrouchCover()) return "crouch";
  if (cover.IsWallCover()) return "wall";
  if (cover.IsStandingExplorationCover()) return "standing";
  if (cover.crouchMp != 0) return "crouch-mp";
  return "none";
}

// The first player's combat status, her last threat census, her combat target, cover and
// weapon-aim lock state.
// The markup contacts the players stored over the level and the first player's volumes and
// nearby object; the counts start again.
void LogMarkupContactsAtLevelEnd() {
  PlayerList& players = GetPlayerList();
  uint64_t stored = 0;
  for (uint32_t i = 0; i < players.Count(); ++i) {
    stored += players.At(i).markupContacts.storedOverLevel;
    players.At(i).markupContacts.storedOverLevel = 0;
  }
  const Player* first = players.Count() > 0 ? &players.At(0) : nullptr;
  const bool volumes = first != nullptr && first->markupVolumes.surround != nullptr;
  Log("[Player] Level end: %llu markup contacts stored, %d this frame; markup volumes %s, nearby object %s",
      static_cast<unsigned long long>(stored), first != nullptr ? first->contactCount : 0, volumes ? "made" : "none",
      first != nullptr && first->nearbyObject.markup != nullptr ? "found" : "none");
}

void LogCombatAtLevelEnd() {
  PlayerList& players = GetPlayerList();
  if (players.Count() == 0 || players.At(0).combat == nullptr) return;
  Player& first = players.At(0);
  PlayerCombat& combat = *first.combat;
  const CombatStatus& status = combat.status;
  const Instance* target = combat.CombatTarget();
  Log("[Player] Level end: combat status %d (desired %d), %u censuses: %u enemies (%u on screen, %u close), %u aware, "
      "%u ambushing, %u allies; weapon %s; target %s; cover %s; aim lock %d",
      status.status, status.desiredStatus, combat.feeds, status.enemyCount, status.onScreenEnemyCount,
      status.closeEnemyCount, status.awareEnemyCount, status.ambushEnemyCount, status.allyCount,
      combat.lastArmed ? "armed" : "down", target != nullptr ? target->GetObjectName() != nullptr ? target->GetObjectName() : "unnamed" : "none",
      CoverKind(first.cover), combat.aim.lockState);
  combat.feeds = 0;
}

// What the first player's senses hold: the candidates of each sense (with the valid ones)
// and sense 0's current target.
void LogFirstPlayerSenses() {
  PlayerList& players = GetPlayerList();
  PlayerSenses* senses = players.Count() != 0 ? players.At(0).senses.get() : nullptr;
  if (senses == nullptr) {
    Log("[Player] Level end: no senses");
    return;
  }
  int32_t nodes[kSenseCount];
  uint32_t valid[kSenseCount];
  uint32_t defined = 0;
  for (uint32_t i = 0; i < kSenseCount; ++i) {
    defined += senses->Definition(i) != nullptr ? 1 : 0;
    nodes[i] = senses->List(i).nodeCount;
    const SenseTargetEntry** entries = nullptr;
    senses->CollectValidCandidates(i, &valid[i], &entries);
  }
  const Instance* target = senses->GetSenseTarget(0);
  char targetText[16] = "none";
  if (target != nullptr) std::snprintf(targetText, sizeof targetText, "%u", target->uniqueId);
  Log("[Player] Level end: senses hold %d/%d/%d candidates (%u/%u/%u valid), %u of 3 defined%s%s; sense 0 target %s",
      nodes[0], nodes[1], nodes[2], valid[0], valid[1], valid[2],
      defined,
      senses->Problem() != nullptr ? ", refused: " : "", senses->Problem() != nullptr ? senses->Problem() : "",
      targetText);
}

// Her animation: alarm instructions carried out, program natives called, limb locks made.
void LogAnimationAtLevelEnd() {
  PlayerList& players = GetPlayerList();
  uint32_t alarms = 0, locks = 0;
  for (uint32_t i = 0; i < players.Count(); ++i) {
    alarms += players.At(i).alarmsHandled;
    locks += players.At(i).limbLockCount;
  }
  Log("[Player] Level end: animation: %u alarms handled, %u natives called, %u limb-lock controllers", alarms,
      PlayerAnimNativesCalled(), locks);
}

// The natives of her script base that are built and bound when the player's script class
// links, and the positions of those that are not.
void LogScriptNativesAtLevelEnd() {
  const std::span<const BuiltNative> built = PlayerBaseNatives();
  char unbuilt[512] = "";
  size_t used = 0;
  for (uint32_t position = 0; position <= kPlayerBaseLastNative; ++position) {
    if (position == kPlayerBaseScriptMethods[0] || position == kPlayerBaseScriptMethods[1]) continue;
    bool found = false;
    for (const BuiltNative& native : built) found = found || native.position == position;
    if (found || used >= sizeof unbuilt) continue;
    const int wrote = snprintf(unbuilt + used, sizeof unbuilt - used, used == 0 ? "%u" : ", %u", position);
    if (wrote > 0) used += static_cast<size_t>(wrote);
  }
  Log("[Player] Level end: script base: %zu of %u natives bound%s%s", built.size(), kPlayerBaseNativeCount,
      used != 0 ? "; not built: " : "", unbuilt);
}

// The first player's progression and the regions.
void LogProgressionAtLevelEnd() {
  PlayerList& players = GetPlayerList();
  const RegionManager& regions = RegionManager::GetInstance();
  const PlayerProgression* progression = players.Count() != 0 ? &players.At(0).progression : nullptr;
  Log("[Player] Level end: progression %u experience, level %d, %u skill points; %u regions, completion %.1f%%",
      progression != nullptr ? progression->experience : 0, progression != nullptr ? progression->level : 0,
      progression != nullptr ? progression->skillPoints : 0, regions.GetRegionCount(),
      static_cast<double>(regions.GetCompletionPercent()));
}

// The melee attacks, seizes and finishers started, the tree nodes their choices checked and
// the hits the attacks delivered.
void LogMeleeAtLevelEnd() {
  Log("[Player] Level end: melee: %llu attacks, %llu hits, %llu tree nodes checked, %llu seizes, %llu finishers",
      static_cast<unsigned long long>(MeleeAttacksStarted()), static_cast<unsigned long long>(MeleeHitsDelivered()),
      static_cast<unsigned long long>(MeleeNodesChecked()), static_cast<unsigned long long>(SeizesStarted()),
      static_cast<unsigned long long>(FinishersStarted()));
  MeleeAttacksStarted() = 0;
  MeleeHitsDelivered() = 0;
  SeizesStarted() = 0;
  FinishersStarted() = 0;
  MeleeNodesChecked() = 0;
}

// The shots the players asked of their weapons, those the weapons counted for them and what
// the projectiles they shot struck.
void LogShotsAtLevelEnd() {
  Log("[Player] Level end: shots: %llu requested, %llu counted, %llu projectile hits",
      static_cast<unsigned long long>(PlayerShotRequests()), static_cast<unsigned long long>(PlayerShotsCounted()),
      static_cast<unsigned long long>(PlayerProjectileHits()));
  PlayerShotRequests() = 0;
  PlayerShotsCounted() = 0;
  PlayerProjectileHits() = 0;
}

// The first player's injury as a word.
const char* InjuryWord(const Player& player) {
  if (player.injury == nullptr) return "none kept";
  if (player.injury->IsForcedOff()) return "forced off";
  return player.injury->IsInjured() ? "injured" : "well";
}

// The units the players entered over the level, the first local player's unit now and the
// first player's injury.
void LogUnitEntryAtLevelEnd() {
  PlayerList& players = GetPlayerList();
  Log("[Player] Level end: %u unit entries, first local player in unit %d; injury %s", players.unitEntries,
      GetFirstLocalPlayerUnit(), players.Count() != 0 ? InjuryWord(players.At(0)) : "none kept");
  players.unitEntries = 0;
}
// The most her moves raised her above her height at the level start; 0 when none moved her.
float HeightGained(const PlayerFrameCounts& counts) {
  return counts.highest > g_startHeight ? counts.highest - g_startHeight : 0.0f;
}
// Where the first player ended the level: a run played by the same input track ends her at
// the same place whatever the machine and its job workers.
void LogEndPosition(const char* when) {
  PlayerList& players = GetPlayerList();
  const Instance* first = players.Count() != 0 ? players.At(0).instance : nullptr;
  if (first == nullptr) {
    Log("[Player] %s: no player", when);
    return;
  }
  const PlayerFrameCounts& counts = GetPlayerFrameCounts();
  Log("[Player] %s: end position %.3f %.3f %.3f, heading %.4f, distance %.1f, height change %.2f, height gained %.1f",
      when, static_cast<double>(first->position.x), static_cast<double>(first->position.y),
      static_cast<double>(first->position.z), static_cast<double>(first->rotation.z),
      static_cast<double>(counts.distance), static_cast<double>(FirstPlayerHeight() - g_startHeight),
      static_cast<double>(HeightGained(counts)));
}
}  // namespace

void LogPlayersAtLevelStart() {
  g_startHeight = FirstPlayerHeight();
  GetPlayerFrameCounts() = {};
  GetGroundTrackerCounts() = {};
  PlayerList& players = GetPlayerList();
  uint32_t local = 0;
  for (uint32_t i = 0; i < players.Count(); ++i) local += players.At(i).controlKind == Player::kControlLocal ? 1 : 0;
  Log("[Player] Level start: %u players, %u local", players.Count(), local);
  LogJumpSearchAtLevelStart();
  StartPlayerStateTally();
}

void LogPlayerAtTrackEnd() {
  LogEndPosition("Track end");
  LogPlayerStateTally("Track end");
}

void LogPlayersAtLevelEnd() {
  PlayerMessageCounts& counts = GetPlayerMessageCounts();
  Log("[Player] Level end: %u messages handled, %u dispatched, %u queued, %u dropped", counts.handled, counts.dispatched,
      counts.queued, counts.dropped);
  counts = {};
  PlayerFrameCounts& frames = GetPlayerFrameCounts();
  Log("[Player] Level end: %u player frames run, height change %.2f, distance %.1f, height gained %.1f; stick fed %u "
      "frames, %u of them in the camera's frame",
      frames.frames, static_cast<double>(FirstPlayerHeight() - g_startHeight), static_cast<double>(frames.distance),
      static_cast<double>(HeightGained(frames)), frames.stickFeeds, frames.stickCameraFeeds);
  PlayerList& players = GetPlayerList();
  Log("[Player] Level end: root motion moved her %u frames, %.1f in all, and turned her %u frames, %.1f degrees in "
      "all; root blend wrote her bone in %u frames; proxy push-out %u frames, %.2f in all; asked whether she moves %u "
      "times, %u yes (move kind %d)",
      frames.rootMotionFrames, static_cast<double>(frames.rootMotionDistance), frames.rootTurnFrames,
      static_cast<double>(frames.rootTurn * aim_units::kRadiansToDegrees), frames.rootBlendSteps,
      frames.pushOutFrames, static_cast<double>(frames.pushOutDistance), frames.movingAsked, frames.movingAnswers,
      players.Count() != 0 ? players.At(0).moveKind : 0);
  LogEndPosition("Level end");
  frames = {};
  LogPlayerStateTally("Level end");
  GroundTrackerCounts& ground = GetGroundTrackerCounts();
  Log("[Player] Level end: %u grounded frames, foot contacts %u down (key 4) %u up (key 5), %u gravity and %u fall "
      "events, root drop %.2f, %u frames pressing %.1f on a platform",
      ground.groundedFrames, ground.footContacts[0], ground.footContacts[1], ground.gravityEvents, ground.fallEvents,
      static_cast<double>(FirstPlayerRootDrop()), ground.platformPresses, static_cast<double>(FirstPlayerWeight()));
  ground = {};
  LogMarkupContactsAtLevelEnd();
  LogCombatAtLevelEnd();
  LogFirstPlayerSenses();
  LogAnimationAtLevelEnd();
  LogProgressionAtLevelEnd();
  LogScriptNativesAtLevelEnd();
  LogMeleeAtLevelEnd();
  LogShotsAtLevelEnd();
  LogUnitEntryAtLevelEnd();
}

}  // namespace zyn
