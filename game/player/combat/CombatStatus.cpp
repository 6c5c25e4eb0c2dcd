/*
 * Applies the combat status and answers what follows from it: arming, combat cover and the
 * close-enemy check. SetStatus makes the change, sending named events, switching the shading and
 * rewriting the combat-run variable; ApplyNone goes through it. Instance variables can override
 * arming, cover and the run. The enemy counts read here come from the census's Recount, and
 * WantsWeaponArmed keeps state between calls, so its answer depends on how often it is called.
 */
#include "game/player/combat/CombatStatus.h"

#include "engine/core/events/EventSystem.h"
#include "engine/core/variables/VariableRef.h"
#include "engine/instance/Instance.h"
#include "game/components/neighbours/ShellNeighbour.h"
#include "game/player/combat/CombatNetwork.h"
#include "game/player/combat/CombatPresentation.h"

namespace zyn {

namespace combat_status {

constexpr const char* kForced = "player_combat_status_forced";
constexpr const char* kCoverForced = "player_cover_forced";
constexpr const char* kCombatRunForced = "player_combat_status_combat_run_forced";
constexpr const char* kArmForced = "player_combat_arm_weapon_forced";
constexpr const char* kApplyCombatRun = "player_combat_status_apply_combat_run";
constexpr const char* kIsInCombat = "player_combat_status_is_in_combat";
constexpr const char* kEnemyCount = "player_combat_status_enemy_count";
// A forcing variable at this value leaves the decision to the status.
constexpr int32_t kNotForced = -1;

VariableRef Variable(const Instance& instance, const char* name) {
  return VariableRef::MakeInstanceVariable(instance, name);
}

}  // namespace combat_status

CombatStatus::CombatStatus(Instance* player) : instance(player) {
  if (instance == nullptr) return;
  // Zero is itself a forced value for arming and the combat run, so these variables must start at
  // -1.
  for (const char* name : {combat_status::kForced, combat_status::kCoverForced, combat_status::kCombatRunForced,
                           combat_status::kArmForced}) {
    combat_status::Variable(*instance, name).SetInt(combat_status::kNotForced);
  }
}

void CombatStatus::SetStatus(int32_t next) {
  EventManager* events = GetEventManager();
  // Without an event manager the status stays as it was, not just unannounced.
  if (next == status || events == nullptr) return;
  // The payload is her handle; the events go out by name to no instance in particular.
  InstanceHandle handle = instance != nullptr ? instance->handle : InstanceHandle{0, 0};
  const auto send = [&](const char* name) { events->SendByName(name, nullptr, sizeof(handle), &handle, 0); };
  // The threatened pair goes before the combat pair, so combat to threatened sends
  // enter_threatened ahead of exit_combat.
  if (status == kThreatened) send("combat_status_exit_threatened");
  if (next == kThreatened) send("combat_status_enter_threatened");
  if (status == kCombat) {
    send("combat_status_exit_combat");
    GetCombatPresentation().SetCombatShading(false);
  }
  if (next == kCombat) {
    send("combat_status_enter_combat");
    GetCombatPresentation().SetCombatShading(true);
  }
  if (instance != nullptr) {
    int32_t run = combat_status::Variable(*instance, combat_status::kCombatRunForced).GetInt();
    if (run == combat_status::kNotForced) run = next == kCombat || next == kThreatened ? 1 : 0;
    combat_status::Variable(*instance, combat_status::kApplyCombatRun).SetInt(run);
  }
  // Assigned last because the exit checks above compare against the old status.
  status = next;
}

bool CombatStatus::ApplyNone() {
  if (desiredStatus != kNone || status == kNone) return false;
  SetStatus(kNone);
  // Reads the status back, since SetStatus may have left it unchanged.
  if (instance != nullptr) combat_status::Variable(*instance, combat_status::kIsInCombat).SetBool(status == kCombat);
  return true;
}

bool CombatStatus::WantsWeaponArmed() {
  const uint8_t before = armed;
  previouslyArmed = armed;
  const int32_t forced =
      instance != nullptr ? combat_status::Variable(*instance, combat_status::kArmForced).GetInt() : combat_status::kNotForced;
  bool answer;
  if (forced == 0) {
    // Clearing the stored flag also ends the one-call carry-over, so a forced 0 answers false at
    // once.
    armed = 0;
    answer = false;
  } else if (forced > 0 || status == kCombat) {
    armed = 1;
    answer = true;
  } else if (awareEnemyCount == 0) {
    // A true answer survives for exactly one more call.
    armed = 0;
    // With armed at 1, the first call without aware enemies stores 0 but answers true; the second
    // finds 0 and answers false.
    answer = before != 0;
  } else if (before == 0 && status == kThreatened && desiredStatus == kCombat) {
    // Still unarmed while combat is only desired, she waits until it becomes the status; if
    // already armed, she stays armed.
    armed = 0;
    answer = false;
  } else {
    armed = 1;
    answer = true;
  }
  return answer;
}

bool CombatStatus::WantsCombatCover() const {
  if (instance != nullptr && combat_status::Variable(*instance, combat_status::kCoverForced).GetInt() == 1) return true;
  if (status != kNone) return true;
  const int32_t now = static_cast<int32_t>(GetShellNeighbour().GameClockMs());
  // With a stamp of 1000 and a hold of 500, cover is wanted through 1499 and no longer at 1500.
  return now - holdStamp < holdTime;
}

void CombatStatus::UpdateRemoteEnemyFlag() {
  bool flag = false;
  // Taking the flag clears its changed mark, so each change is seen once; the null check must come
  // first.
  if (instance == nullptr || !GetCombatNetwork().TakeEnemyFlag(*instance, &flag)) return;
  // The variable receives only 1 or 0 here, not a number of enemies.
  const float value = flag ? 1.0f : 0.0f;
  const VariableRef count = combat_status::Variable(*instance, combat_status::kEnemyCount);
  if (count.GetFloat() != value) count.SetFloat(value);
}

bool CombatStatus::IsThreatenedWithCloseEnemies() const {
  return status == kThreatened && seen != 0 && closeEnemyCount != 0;
}

}  // namespace zyn
