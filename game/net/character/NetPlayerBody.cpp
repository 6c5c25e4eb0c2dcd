/*
 * Carries a replicated player's updates onto the local game player. Each call starts from the
 * instance and looks its parts up afresh, so no pointer is kept between calls. Where the player,
 * state control, trait set or stream component is absent, queries answer false and changes are
 * dropped.
 */
#include "game/net/character/NetPlayerBody.h"

#include "engine/instance/Instance.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "game/player/Player.h"
#include "game/player/activities/ActivityAccess.h"
#include "game/player/records/PlayerTraitSet.h"
#include "game/player/statecontrol/PlayerStateControl.h"
#include "game/player/statecontrol/StateControl.h"

namespace zyn {
namespace {

// Null covers both a player missing from the instance and a player without state controls, so
// callers need one check.
StateControl* ControllerOf(Instance& instance, uint32_t controller) {
  const Player* player = Player::Of(&instance);
  return player != nullptr && player->stateControl != nullptr ? player->stateControl->Controller(controller) : nullptr;
}

}  // namespace

bool PlayerNetBody::IsPlayer(Instance& instance) { return Player::Of(&instance) != nullptr; }

bool PlayerNetBody::TakeTransition(Instance& instance, uint32_t controller, uint16_t index) {
  StateControl* control = ControllerOf(instance, controller);
  if (control == nullptr) return false;
  // Taking a transition by index runs its exit and entry passes: the control has settled.
  control->TakeTransitionByIndex(index);
  return true;
}

bool PlayerNetBody::ReadStateBool(Instance& instance, int16_t property, bool* out) {
  const Player* player = Player::Of(&instance);
  return player != nullptr && player->GetStateControlBool(property, out, 0);
}

// Valid ids run from 0 to kTableSize - 1; the instance plays no part in the answer.
bool PlayerNetBody::IsKnownTrait(Instance&, uint16_t trait) { return trait < PlayerTraitSet::kTableSize; }

bool PlayerNetBody::HasTrait(Instance& instance, uint16_t trait, bool persistent) {
  // A transient trait is reported as held, so a caller that gains just the missing traits does not
  // try to gain it.
  if (!persistent) return true;
  const Player* player = Player::Of(&instance);
  const PlayerTraitSet* traits = player != nullptr ? player->GetTraitSet() : nullptr;
  return traits != nullptr && traits->HasTrait(trait) != 0;
}

void PlayerNetBody::GainTrait(Instance& instance, uint16_t trait, bool persistent) {
  if (!persistent) return;
  const Player* player = Player::Of(&instance);
  if (PlayerTraitSet* traits = player != nullptr ? player->GetTraitSet() : nullptr) traits->GainTrait(trait, true, false);
}

void PlayerNetBody::SetCurrentUnit(Instance& instance, uint32_t unitId) {
  if (StreamComponent* stream = GetStreamComponent(&instance)) stream->currentUnitId = static_cast<uint16_t>(unitId);
}

void PlayerNetBody::SetCameraLeftShoulder(Instance& instance, bool left) {
  constexpr const char* kLeftShoulderVariable = "cameraleftshoulder";
  activity::SetOwnerBool(instance, kLeftShoulderVariable, left);
}

ServiceSlot<NetPlayerBody>& NetPlayerBodySlot() {
  // The body is built before the slot that refers to it, and statics are destroyed in reverse
  // order, so it outlives the slot.
  static PlayerNetBody body;
  static ServiceSlot<NetPlayerBody> slot(body, ServiceDefault::kReal);
  return slot;
}

}  // namespace zyn
