// Small identity tests used with the conductor: whether a character's sight kind belongs to one
// of the groups the level's settings name, and whether its state control holds the conductor's
// state flag.

#include "engine/instance/Instance.h"
#include "game/npc/BattleConductor.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/NpcPlayerQueries.h"
#include "game/npc/statecontrol/NpcStateControl.h"
#include "game/player/Player.h"
#include "game/player/statecontrol/PlayerStateControl.h"
#include "game/player/statecontrol/StateControl.h"

namespace {

constexpr int32_t kGroupMinus6 = -6;
constexpr int32_t kGroupMinus7 = -7;
constexpr int32_t kGroupMinus8 = -8;

bool InSightKindGroup(const zyn::Instance* instance, int32_t group) {
  return instance != nullptr && BattleConductor::Get().IsInGroup(SightKind(instance), group);
}

// The player's main controller for a player character, else the NPC's.
const zyn::StateControl* MainStateControl(const zyn::Instance* instance) {
  if (const zyn::Player* player = zyn::Player::Of(instance); player != nullptr)
    return player->stateControl != nullptr ? player->stateControl->Controller(0) : nullptr;
  const NpcComponent* npc = GetInstanceNpcComponent(instance);
  return npc != nullptr && npc->stateControl != nullptr ? npc->stateControl->Controller(0) : nullptr;
}

}  // namespace

bool IsGroupMinus8(const zyn::Instance* instance) { return InSightKindGroup(instance, kGroupMinus8); }
bool IsGroupMinus6(const zyn::Instance* instance) { return InSightKindGroup(instance, kGroupMinus6); }
bool IsGroupMinus7(const zyn::Instance* instance) { return InSightKindGroup(instance, kGroupMinus7); }

bool IsStateFlagSet(const zyn::Instance* instance) {
  if (instance == nullptr) return false;
  const zyn::StateControl* control = MainStateControl(instance);
  uint8_t on = 0;
  return control != nullptr && control->GetPropertyBool(kConductorStateFlagProperty, &on) && on != 0;
}

bool IsStateFlagSetOrHanging(const zyn::Instance* instance) {
  return IsStateFlagSet(instance) || IsPlayerInStateTwo(instance);
}
