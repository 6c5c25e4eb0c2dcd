/*
 * Moves the player between crouch, wall, standing exploration and multiplayer crouch cover by
 * writing instance variables and sending named events. The setters call one another, so that
 * entering crouch leaves standing cover and the reverse. This ends because each setter returns
 * when its state already matches, and writes its own state before it calls another.
 */
#include "game/player/combat/PlayerCover.h"

#include "engine/core/events/EventSystem.h"
#include "engine/core/variables/VariableRef.h"
#include "engine/instance/Instance.h"
#include "game/components/neighbours/ShellNeighbour.h"
#include "game/player/combat/CombatStatus.h"
#include "game/player/services/network/PlayerNetwork.h"

namespace zyn {

namespace player_cover {

constexpr const char* kCrouch = "cover_crouch";
constexpr const char* kStanding = "cover_standing";
constexpr const char* kStandingExploration = "cover_standing_exploration";
constexpr const char* kCrouchMp = "cover_crouch_mp";
constexpr const char* kForceCrouch = "force_cover_crouch";
// The combat flag that keeps close threats from forcing the crouch.
constexpr uint32_t kAimTargetMode = 0x800;

VariableRef Variable(const Instance& instance, const char* name) {
  return VariableRef::MakeInstanceVariable(instance, name);
}

void Send(Instance& instance, const char* name) {
  if (EventManager* events = GetEventManager()) events->SendByName(name, &instance, 0, nullptr, 0);
}

}  // namespace player_cover

bool PlayerCover::IsCrouchCover() const {
  return instance != nullptr && player_cover::Variable(*instance, player_cover::kCrouch).GetBool();
}

bool PlayerCover::IsWallCover() const {
  return instance != nullptr && player_cover::Variable(*instance, player_cover::kStanding).GetBool();
}

bool PlayerCover::IsCrouchForced(const CombatStatus* status, uint32_t combatFlags) const {
  if (instance == nullptr) return false;
  // The variable wins in a session too; the threat test below counts offline alone.
  if (player_cover::Variable(*instance, player_cover::kForceCrouch).GetBool()) return true;
  if (!GetPlayerNetwork().IsOffline()) return false;
  return status != nullptr && status->IsThreatenedWithCloseEnemies() && (combatFlags & player_cover::kAimTargetMode) == 0;
}

void PlayerCover::SetCrouchCover(bool on) {
  if (instance == nullptr) return;
  const VariableRef crouch = player_cover::Variable(*instance, player_cover::kCrouch);
  if (crouch.GetBool() == on) return;
  crouch.SetBool(on ? 1 : 0);
  if (on) {
    // Leaves standing cover before the enter event is sent, so "ExitWallCover" comes ahead of
    // "EnterCrouchCover".
    SetStandingExplorationCover(false);
    coverTime = GetShellNeighbour().GameClockMs();
    player_cover::Send(*instance, "EnterCrouchCover");
  } else {
    player_cover::Send(*instance, "ExitCrouchCover");
  }
}

void PlayerCover::SetWallCover(bool on) {
  if (instance == nullptr) return;
  const VariableRef wall = player_cover::Variable(*instance, player_cover::kStanding);
  if (wall.GetBool() == on) return;
  wall.SetBool(on ? 1 : 0);
  // Shares the standing flag with exploration cover. Without it SetStandingExplorationCover(false)
  // would return early and crouching would not take her off the wall.
  standing = on ? 1 : 0;
  player_cover::Send(*instance, on ? "EnterWallCover" : "ExitWallCover");
}

void PlayerCover::SetStandingExplorationCover(bool on) {
  if (instance == nullptr || (standing != 0) == on) return;
  standing = on ? 1 : 0;
  player_cover::Variable(*instance, player_cover::kStandingExploration).SetBool(on ? 1 : 0);
  if (on) {
    SetCrouchCover(false);
    coverTime = GetShellNeighbour().GameClockMs();
  } else {
    // Wall cover ends with standing cover; when "cover_standing" is already false this does
    // nothing and sends no event.
    SetWallCover(false);
  }
}

void PlayerCover::SetCrouchMP(bool on) {
  if (instance == nullptr || (crouchMp != 0) == on) return;
  player_cover::Variable(*instance, player_cover::kCrouchMp).SetBool(on ? 1 : 0);
  crouchMp = on ? 1 : 0;
  if (on) {
    SetStandingExplorationCover(false);
    // Needed besides the call above, which returns early when the cached flag is 0 even if
    // "cover_standing" is still true.
    SetWallCover(false);
    player_cover::Send(*instance, "EnterCrouchMP");
  } else {
    player_cover::Send(*instance, "ExitCrouchMP");
  }
}

}  // namespace zyn
