/*
 * Passes state entries on to the player's combat object: the camera setting on entering, one
 * activity bit on leaving. Both handlers go through AllowedCombat, which gives null for an owner
 * that is not a player object, so neither acts on it.
 */
#include "game/player/activities/weapon/CombatCameraMode.h"

#include "engine/instance/Instance.h"
#include "game/player/Player.h"
#include "game/player/activities/ActivityAccess.h"
#include "game/player/combat/PlayerCombat.h"
#include "game/player/statecontrol/StateControl.h"

namespace zyn {

namespace combat_camera_mode {

using namespace activity;

constexpr int16_t kEntrySetting = 644;
constexpr int16_t kEntryFirstChoice = 438;
constexpr int16_t kEntrySecondChoice = 439;
constexpr int16_t kEntryActivityBit = 516;
constexpr uint8_t kActivityBit = 1u << 2;

/// Her combat object while her object data is a player object's; null otherwise.
PlayerCombat* AllowedCombat(const StateControl* ctx) {
  const Player* player = PlayerOf(ctx);
  const ObjectData* data = ctx->owner->objectData;
  if (player == nullptr || data == nullptr || (data->flagWord & ObjectData::kPlayerObject) == 0) return nullptr;
  // May still be null for a player without a combat object, so callers have to test the result.
  return player->combat.get();
}

}  // namespace combat_camera_mode

void CombatCameraMode_Select(StateControl* ctx) {
  using namespace combat_camera_mode;
  if (PlayerCombat* combat = AllowedCombat(ctx)) {
    // Entry 644 without a value asks for setting 0.
    combat->SelectCameraSetting(ReadInt(ctx, kEntrySetting, 0), ReadBool(ctx, kEntryFirstChoice, false),
                                ReadBool(ctx, kEntrySecondChoice, false));
  }
}

void CombatCameraMode_Exit(StateControl* ctx) {
  using namespace combat_camera_mode;
  if (AllowedCombat(ctx) != nullptr) {
    // Writes the bit both ways: without a value for entry 516 the bit is cleared, not left as it
    // was.
    SetCombatActivityFlags(*PlayerOf(ctx), kActivityBit, ReadBool(ctx, kEntryActivityBit, false));
  }
}

}  // namespace zyn
