/*
 * Steps the player's combat each frame and applies her melee hits. Sense 0 feeds the combat target
 * and sense 1 the melee target; both steps refresh their sense before reading it. The timers use
 * -1 for idle, a positive value for running and exactly 0 for just expired, and are counted down
 * elsewhere, so the steps here only start them and react to them. Sense locks, camera choices and
 * melee state share the bits of `flags`, `combatByte` and `cameraFlags`, so the order in which a
 * method reads and clears them matters.
 */
#include "game/player/combat/PlayerCombat.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/collision/components/CollideComponent.h"
#include "engine/collision/components/CollideComponentArray.h"
#include "engine/core/math/Angles.h"
#include "engine/core/math/Matrix.h"
#include "engine/core/variables/VariableRef.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "game/components/neighbours/ShellNeighbour.h"
#include "game/player/Player.h"
#include "game/player/combat/CombatNetwork.h"
#include "game/player/combat/CombatPresentation.h"
#include "game/player/combat/CombatSenses.h"
#include "game/player/combat/MeleeDamage.h"
#include "engine/instance/components/health/HealthComponent.h"
#include "engine/instance/components/health/HealthComponentArray.h"
#include "game/player/combat/CombatNpcs.h"
#include "game/player/melee/MeleeAttack.h"
#include "game/player/melee/MeleeAttackRules.h"
#include "game/player/melee/MeleeLunge.h"
#include "game/player/senses/SenseTargetList.h"
#include "game/player/services/network/PlayerNetwork.h"

namespace zyn {

namespace player_combat {

constexpr float kDegreesPerRadian = 57.295776f;
constexpr int32_t kHighestStatus = CombatStatus::kThreatened;
constexpr const char* kUseCustomState = "combat_camera_use_customstate";
// The combat target's validity counts a downed player as a target, as sense 0 does.
constexpr bool kDownedCount = true;

VariableRef Variable(const Instance& instance, const char* name) {
  return VariableRef::MakeInstanceVariable(instance, name);
}

// True once the clock has passed `stamp` (compared by difference: the clock wraps).
bool ClockPassed(uint32_t now, int32_t stamp) { return static_cast<int32_t>(now - static_cast<uint32_t>(stamp)) > 0; }

}  // namespace player_combat

PlayerCombat::PlayerCombat(Player& owner, Instance* playerInstance)
    : player(owner), instance(playerInstance), status(playerInstance), aim(playerInstance), reactions(playerInstance) {
  // The aim is bound to the addresses of these two fields, so this object must stay where it was
  // built.
  aim.BindCombat(&combatByte, &flags);
  stateByte &= ~1u;
  senseLockIndex = -1;
  // Bits 0 and 1 survive, bit 4 is set and the rest are cleared: 0x83 would become 0x13.
  combatByte = static_cast<uint8_t>((combatByte & kKeptByteBits) | kConstructedBit);
}

// Not const, because a lookup that meets a dead handle also clears the stored one.
Instance* PlayerCombat::CombatTarget() {
  if (!combatTarget.IsSet()) return nullptr;
  Instance* target = GetInstance(combatTarget);
  if (target == nullptr) combatTarget = {0, 0};  // a dead reference is let go when met
  return target;
}

// A null pointer and a handle of {0, 0} differ: the first asks for the current combat target, the
// second resolves to nothing. The zero result looks the same as a target standing at the origin.
Vector3 PlayerCombat::GetTargetPosition(const InstanceHandle* target) {
  const Instance* found = nullptr;
  if (target == nullptr) {
    found = CombatTarget();
  } else if (target->IsSet()) {
    found = GetInstance(*target);
  }
  return found != nullptr ? found->position : Vector3{};
}

Instance* PlayerCombat::GetSenseTarget(int32_t index) {
  // The sign is tested before the cast, since -1 would otherwise become a huge unsigned sense
  // index.
  return index < 0 ? nullptr : GetCombatSenses().CurrentTarget(player, static_cast<uint32_t>(index));
}

void PlayerCombat::SetCombatTarget(Instance* target) {
  if (target == nullptr || !IsTargetInstanceValid(*target, player_combat::kDownedCount, !GetPlayerNetwork().IsOffline())) {
    ClearCombatTarget();
    return;
  }
  // The same target again: its velocity joins the record.
  if (target->handle == combatTarget) {
    Vector3 velocity;
    target->GetVelocity(velocity);
    targetRecord.Push(velocity);
    return;
  }
  // The old target's points and velocities must not mix with the new one's, so both start afresh.
  targetPoints[0] = targetPoints[1] = Vector3{};
  targetRecord = {};
  targetRecord.Push(Vector3{});
  // Read before `combatTarget` is overwritten on the next line; a replaced target that no longer
  // resolves leaves no previous target.
  previousTarget = GetInstance(combatTarget) != nullptr ? combatTarget : InstanceHandle{0, 0};
  combatTarget = target->handle;
}

void PlayerCombat::ClearCombatTarget() {
  targetPoints[0] = targetPoints[1] = Vector3{};
  targetRecord = {};
  previousTarget = {0, 0};
  combatTarget = {0, 0};
}

// The target step comes before the loadout, status and melee steps, and the aim steps last, after
// UpdateMeleeTarget has had its chance to refresh `aimTarget`.
void PlayerCombat::UpdateLocal() {
  reactions.UpdateReactiveDodge();
  UpdateTarget();
  if ((flags & kAimTargetMode) != 0 && instance != nullptr) {
    loadouts.RevertTimedLoadout(*instance);
    loadouts.SwitchForAim(aim);
  }
  UpdateStatusFeed();
  UpdateMeleeTarget();
  aim.Update();
}

// A replica runs no target step, census or melee step here.
void PlayerCombat::UpdateRemote() {
  status.UpdateRemoteEnemyFlag();
  if (instance != nullptr) UpdateAimPoint(*instance, &aimTarget);
}

void PlayerCombat::UpdateTarget() {
  CombatSenses& senses = GetCombatSenses();
  PlayerTargeting& t = targeting;
  // 1. The targeting mode follows the option unless it is fixed.
  if (t.mode != PlayerTargeting::kFixedMode) {
    const int32_t option = senses.TargetingOption();
    if (option != t.mode) {
      t.modeTimers[0] = -1.0f;
      t.mode = static_cast<uint8_t>(option);
      t.modeTimers[1] = 0.0f;
      // Must follow the change of `t.mode` and precede the definition chosen below. In mode 0
      // ClearMeleeLock selects the default definition, which would replace the alternate one if it
      // ran afterwards.
      ClearMeleeLock();
      if (t.mode == 0) {
        senses.UseDefinition(player, kTargetSense,
                             t.clockWord == 2 ? CombatSenses::kSecondAlternate : CombatSenses::kFirstAlternate);
      } else if (t.mode == 1 || t.mode == 2) {
        senses.UseDefinition(player, kTargetSense, CombatSenses::kDefaultDefinition);
        senses.Unlock(player, kTargetSense);
      }
    }
  }
  // 2, 3. Sense 0's current target becomes the combat target.
  senses.Refresh(player, kTargetSense);
  if (Instance* entry = senses.CurrentTarget(player, kTargetSense)) {
    // This may itself clear the combat target when the entry fails the validity test; the sense's
    // entry stays until DropTarget.
    SetCombatTarget(entry);
    // A target gone invalid, or resting while no sense lock holds it, is kept for a delay.
    const bool lost = !senses.CurrentTargetValid(player, kTargetSense) ||
                      (senses.CurrentTargetResting(player, kTargetSense) && (flags & kSenseLockHeld) == 0);
    if (lost) {
      // Only an idle timer is started, so the delay is not renewed while the target stays lost.
      // With a delay of 2 seconds the timer goes from -1 to 2, is counted down between calls, and
      // at 0 the target is dropped. A delay of 0 in the data drops it in this same call.
      if (t.lostTargetTimer < 0.0f) t.lostTargetTimer = player.data.F32(PlayerRecordField::kLostTargetDelay);
      // The exact comparison works because CountDown stops at 0 instead of passing it.
      if (t.lostTargetTimer == 0.0f) {
        ClearCombatTarget();
        senses.DropTarget(player, kTargetSense);
        t.lostTargetTimer = -1.0f;
      }
    }
    // A forced target holds while its timer runs and it lives.
    const bool forcedHolds = t.forcedTargetTimer > 0.0f && CombatTarget() != nullptr;
    // An idle timer of -1 skips this block. It runs when the timer has reached 0, or earlier when
    // the combat target no longer resolves; only the first case clears the flag bit.
    if (!forcedHolds && t.forcedTargetTimer >= 0.0f) {
      if (t.forcedTargetTimer == 0.0f) flags &= ~kForcedTarget;
      t.forcedTargetTimer = -1.0f;
      t.forcedTarget = {0, 0};
      t.forcedTargetWords[0] = t.forcedTargetWords[1] = 0;
      if (Instance* again = senses.CurrentTarget(player, kTargetSense)) SetCombatTarget(again);
    }
    // Falling through would reset the timer to -1 below, and the next frame would start the full
    // delay again.
    if (lost) return;  // the lost-target timer keeps running
  } else if (t.forcedTargetTimer != 0.0f) {
    // 4. Nothing sensed.
    ClearCombatTarget();
  } else {
    // A forced timer that has just run out only resets its own record here. If nothing is sensed
    // on the next frame either, the timer is then -1 and the branch above clears the combat
    // target.
    t.forcedTargetTimer = -1.0f;
    t.forcedTarget = {0, 0};
    t.forcedTargetWords[0] = t.forcedTargetWords[1] = 0;
  }
  // Reached with a sound target or with none sensed, so the next loss gets its whole delay.
  t.lostTargetTimer = -1.0f;
}

void PlayerCombat::SetCurrentAttack(const MeleeAttack* attack) {
  currentAttack = attack;
  FollowAttack(attack != nullptr);
  PlaceLungeTarget(instance, attack, nullptr, Vector3{});
}

void PlayerCombat::FollowAttack(bool attacking) {
  CombatSenses& senses = GetCombatSenses();
  if (attacking) {
    LockSenseOne(senses.CurrentTarget(player, kMeleeSense));
    return;
  }
  // A kept sense stays locked after the attack, but the remembered handle is forgotten either way.
  if ((combatByte & kSenseOneKept) == 0) senses.Unlock(player, kMeleeSense);
  senseOneLockTarget = {0, 0};
}

void PlayerCombat::LockSenseOne(Instance* entry) {
  CombatSenses& senses = GetCombatSenses();
  if ((combatByte & kSenseOneKept) == 0) {
    if (entry != nullptr) {
      // The sense picks its own best target to lock; `entry` decides only whether to lock and
      // which handle is remembered.
      senses.LockBest(player, kMeleeSense);
    } else {
      senses.Unlock(player, kMeleeSense);
    }
  }
  senseOneLockTarget = entry != nullptr ? entry->handle : InstanceHandle{0, 0};
}

void PlayerCombat::ClearMeleeLock() {
  CombatSenses& senses = GetCombatSenses();
  // The mask 0x600 includes kRelockOnRelease (0x400), so the ReleaseSenseLock call below finds
  // that bit clear and does not relock.
  flags &= ~kMeleeLock;
  targeting.meleeLockTimer = 0.0f;
  if ((flags & kSenseLockHeld) != 0) ReleaseSenseLock();
  if (targeting.mode == 0) senses.UseDefinition(player, kTargetSense, CombatSenses::kDefaultDefinition);
  senses.Unlock(player, kTargetSense);
}

void PlayerCombat::ReleaseSenseLock() {
  CombatSenses& senses = GetCombatSenses();
  // Relocking needs the bit still set on entry, targeting mode 1 or 2, and a recorded sense index.
  const bool relock = (flags & kRelockOnRelease) != 0;
  flags &= ~kSenseLockHeld;
  if (relock && (targeting.mode == 1 || targeting.mode == 2) && senseLockIndex >= 0) {
    const uint32_t sense = static_cast<uint32_t>(senseLockIndex);
    Instance* target = senseLockTarget.IsSet() ? GetInstance(senseLockTarget) : nullptr;
    if (target != nullptr) {
      senses.LockOn(player, sense, *target);
    } else {
      senses.LockBest(player, sense);  // none kept, or a dead one let go below
    }
  }
  // The lock's record is cleared last because the relock above reads its handle and index.
  // Dropping kSenseOneKept lets the end of an attack unlock sense 1 again.
  targeting.lockTimer = 0.0f;
  senseLockTarget = {0, 0};
  combatByte &= static_cast<uint8_t>(~kSenseOneKept);
  senseLockIndex = -1;
}

void PlayerCombat::SelectCameraSetting(int32_t id, bool choiceA, bool choiceB) {
  // The last entry of the object data's table with the id wins.
  const PlayerRecordView& data = player.data;
  // A negative count from the data becomes 0 and a large one is capped at the table's size.
  const uint32_t count = std::min<uint32_t>(static_cast<uint32_t>(std::max(0, data.I32(PlayerRecordField::kCombatCameraCount))),
                                            PlayerRecordField::kMaxCombatCameraSettings);
  CombatCameraSetting found{};
  bool have = false;
  // The loop has no early exit, since a later entry with the same id replaces an earlier one.
  // Unreadable bytes end the scan but keep a match already found.
  for (uint32_t i = 0; i < count; ++i) {
    const void* bytes = data.Bytes(PlayerRecordField::kCombatCameraSettings + i * sizeof(CombatCameraSetting),
                                   sizeof(CombatCameraSetting));
    if (bytes == nullptr) break;
    CombatCameraSetting setting;
    std::memcpy(&setting, bytes, sizeof(setting));
    if (setting.id == id) {
      found = setting;
      have = true;
    }
  }
  if (have) {
    ApplyCameraSetting(found, choiceA, choiceB);
    return;
  }
  // The fallback values are stored even without an instance; the choice bits in `cameraFlags` stay
  // as they were.
  cameraSettingId = 0;
  cameraSettingValue = 1.0f;
  if (instance != nullptr) GetCombatPresentation().RequestCameraState(*instance, 0, CombatCameraRequest{});
  cameraFlags |= kCameraRequested;
  targeting.cameraValueCopy = 1.0f;
}

void PlayerCombat::ApplyCameraSetting(const CombatCameraSetting& setting, bool choiceA, bool choiceB) {
  CombatPresentation& presentation = GetCombatPresentation();
  int32_t mode = 0;
  if (instance == nullptr || setting.enabled == 0 || !presentation.CameraMode(*instance, &mode)) return;
  // While a non-zero id stays in force, a call with other choices changes nothing, not even the
  // stored choice bits.
  if (setting.id == cameraSettingId) {
    // The setting in force is asked again only for the default id, and only when she uses
    // custom states.
    if (setting.id != 0 || !player_combat::Variable(*instance, player_combat::kUseCustomState).GetBool()) return;
  }
  float value = setting.baseValue;
  if (mode > 2) {
    // The pair of values follows the A choice stored by the previous application, while `choiceB`
    // acts at once. With bit 0 clear and `choiceB` true the value is values[2], whatever `choiceA`
    // is; the new A choice counts from the next application.
    const bool previousA = (cameraFlags & 1u) != 0;
    if (previousA) {
      value = choiceB ? setting.values[3] : setting.values[1];
    } else {
      value = !choiceB ? setting.values[0] : setting.values[2];
    }
  }
  cameraSettingValue = value;
  cameraSettingId = setting.id;
  // Written only after the value is chosen, because the choice reads the old bit 0. The mask
  // replaces bits 0 and 1 and keeps the others.
  cameraFlags = static_cast<uint8_t>((cameraFlags & ~3u) | (choiceB ? 2u : 0u) | (choiceA ? 1u : 0u));
  CombatCameraRequest request;
  request.value = value;
  presentation.RequestCameraState(*instance, setting.id, request);
  cameraFlags |= kCameraRequested;
  targeting.cameraValueCopy = setting.lastValue;
}

void PlayerCombat::UpdateStatusFeed() {
  if (instance == nullptr) return;
  const uint32_t now = GetShellNeighbour().GameClockMs();
  if (player_combat::ClockPassed(now, status.nextFeedTime)) {
    // The interval counts from this recount, not from the stamp that was due, so a long frame
    // causes no burst of catch-up recounts. A recount at 1000 ms sets 1250, and since the test is
    // strict the next comes at 1251 or later.
    status.nextFeedTime = static_cast<int32_t>(now + kFeedIntervalMs);
    const float ranges[2] = {player.data.F32(PlayerRecordField::kThreatRange),
                             player.data.F32(PlayerRecordField::kThreatCloseRange)};
    status.Recount(ranges);
    const auto publish = [&](const char* name, float value) { player_combat::Variable(*instance, name).SetFloat(value); };
    publish("player_combat_status_enemy_count", static_cast<float>(status.enemyCount));
    publish("player_combat_status_close_enemy_count", static_cast<float>(status.closeEnemyCount));
    publish("player_combat_status_off_screen_close_enemy_count", static_cast<float>(status.offScreenCloseEnemyCount));
    publish("player_combat_status_has_off_screen_threats", status.offScreenCloseEnemyCount != 0 ? 1.0f : 0.0f);
    publish("player_combat_status_ambush_enemy_count", static_cast<float>(status.ambushEnemyCount));
    publish("player_combat_status_number_aware_enemies", static_cast<float>(status.awareEnemyCount));
    // The census keeps the distance squared, so a stored 25 is published as 5.
    publish("player_combat_status_closest_enemy_distance", std::sqrt(status.closestEnemyDistance));
    GetCombatNetwork().PublishEnemyFlag(*instance, status.enemyCount != 0);
    ++feeds;
  }
  const int32_t forced = player_combat::Variable(*instance, "player_combat_status_forced").GetInt();
  // A negative variable means not forced. 0 forces exploring, and anything above 2 is held to 2,
  // so a forced 7 acts as threatened.
  const int32_t desired = forced >= 0 ? std::min(forced, player_combat::kHighestStatus) : status.ComputeStatus();
  // Recording only a change matters: setting the same status every frame would keep moving its
  // apply time forward, and the delay might never run out.
  if (desired != status.desiredStatus) status.SetDesiredStatus(desired);
  if (player_combat::ClockPassed(now, status.applyTime)) status.SetStatus(status.desiredStatus);
  // Published after SetStatus so that the variable matches the status applied in this very frame.
  player_combat::Variable(*instance, "player_combat_status_is_in_combat").SetBool(status.status == CombatStatus::kCombat);
  // The decision carries memory from one call to the next, so further calls in a frame could use
  // up the remembered answer; `lastArmed` holds the result for readers.
  lastArmed = status.WantsWeaponArmed();
}

void PlayerCombat::UpdateMeleeTarget() {
  if (instance == nullptr) return;
  CombatSenses& senses = GetCombatSenses();
  Vector3 replicated;
  const bool hasReplicated = GetCombatNetwork().ReplicatedLungePoint(*instance, &replicated);
  // Sense 1 is refreshed in both modes, before the aim-target mode leaves the method.
  senses.Refresh(player, kMeleeSense);
  if ((flags & kAimTargetMode) != 0) {
    UpdateAimTarget(aim, kObjectDataAimElement, &aimTarget);  // the aim-target step runs instead
    return;
  }
  Instance* entry = senses.CurrentTarget(player, kMeleeSense);
  if (entry != nullptr) {
    Matrix world;
    instance->GetWorldMatrix(world);
    const Vector3 forward = {-world.m[1][0], -world.m[1][1], -world.m[1][2], 0.0f};
    const Vector3 toTarget = {entry->position.x - instance->position.x, entry->position.y - instance->position.y,
                              entry->position.z - instance->position.z, 0.0f};
    // Wrapping gives the short way round before the conversion to degrees: a difference of 270
    // degrees is published as -90.
    const float angle = WrapAnglePi(HeadingDifference(forward, toTarget)) * player_combat::kDegreesPerRadian;
    player_combat::Variable(*instance, "angle_to_melee_target").SetFloat(angle);
    player_combat::Variable(*instance, "has_melee_target").SetBool(1);
  } else {
    // The angle variable keeps its last value here, so it means something only while
    // "has_melee_target" is true.
    player_combat::Variable(*instance, "has_melee_target").SetBool(0);
  }
  // Starts from the last point, which therefore stands on frames with no candidate and no
  // replicated point.
  Vector3 lunge = targeting.meleeLungePoint;
  if (entry != nullptr && senses.PassesCandidateTest(player, kMeleeSense, *entry)) {
    lunge = GetTargetPosition(&entry->handle);
    BeginAttackLunge(instance, GetCurrentMeleeAttack(instance), entry, lunge, (combatByte & kPlaceLungeAtStart) != 0);
  }
  // The replicated point has the last word on what is stored, but the lunge above was begun with
  // the sensed position.
  if (hasReplicated) lunge = replicated;
  targeting.meleeLungePoint = lunge;
  std::fill(std::begin(targeting.lungeFollowUp), std::end(targeting.lungeFollowUp), 0u);
  // Copies the float's bits without converting them: a w of 1.0 is stored as 0x3F800000. The other
  // three words stay zero.
  std::memcpy(&targeting.lungeFollowUp[3], &instance->position.w, sizeof(float));
}

void PlayerCombat::SetHitPrimitives(int32_t group, bool on) {
  if (CollideComponent* collide = instance != nullptr ? FindCollideComponent(instance) : nullptr) {
    collide->AddKindRule(on, kHitPrimitiveKind, group);
  }
}

void PlayerCombat::ApplyMeleeHit(const MeleeAttack* attack, Instance* victim, bool notify) {
  if (attack == nullptr || victim == nullptr || instance == nullptr) return;
  // An attack without damage skips this whole block yet can still send its events below.
  if (attack->damage > 0.0f) {
    // Set before the damage is delivered, so whatever runs inside ReceiveDamage already finds this
    // attack's move id.
    player_combat::Variable(*victim, "melee_move_active_id").SetInt(attack->meleeMoveId);
    if (HealthComponent* health = FindHealthComponent(victim)) {
      Vector3 direction = {victim->position.x - instance->position.x, victim->position.y - instance->position.y,
                           victim->position.z - instance->position.z, 0.0f};
      // When both stand on the same spot the offset has no direction and is passed on without
      // being normalised.
      if (direction.IsNormalizable()) direction.Normalize();
      DamageInfo damage = MakeMeleeDamage(*attack, *instance, direction);
      // In a session the HUD reports a local player's hit on a hostile player.
      Player* other = Player::Of(victim);
      if (!GetPlayerNetwork().IsOffline() && other != nullptr && player.controlKind == Player::kControlLocal &&
          GetCombatNpcs().AreAlliancesHostile(player.alliance, other->alliance)) {
        GetCombatPresentation().ReportPlayerHit(*instance, *victim);
      }
      if (notify) {
        // The kind must be set before both calls, since the victim's health and the notification
        // receive the same record.
        damage.kind = kNotifiedMeleeKind;
        health->ReceiveDamage(damage);
        NotifyReceiveDamage(instance, victim, damage);
      } else {
        health->ReceiveDamage(damage);
      }
    }
  }
  // A notified hit ends here, so neither attack event is sent for it.
  if (notify) return;
  // An event id of 0 means none. The payload is the number 1 carried in a pointer, not an address,
  // so a receiver must not dereference it.
  if (attack->hitEvent != 0) Instance::SendMessage(victim, attack->hitEvent, reinterpret_cast<const void*>(uintptr_t{1}));
  if (attack->attackerEvent != 0) {
    Instance::SendMessage(instance, attack->attackerEvent, reinterpret_cast<const void*>(uintptr_t{1}));
  }
}

}  // namespace zyn
