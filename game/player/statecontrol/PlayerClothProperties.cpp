// The player's property handler that picks her cloth's configuration.

#include "game/physics/cloth/ClothComponent.h"
#include "game/physics/cloth/ClothComponentArray.h"
#include "game/player/Player.h"
#include "game/player/statecontrol/PlayerProperties.h"
#include "game/player/statecontrol/PlayerPropertyValues.h"

namespace zyn::player_properties {

namespace {

namespace pv = player_values;

/// Entry 593's enumerated values: none, the first and the second configuration of her cloth's
/// table; in crouch cover the third.
constexpr uint32_t kClothNone = 1604, kClothFirst = 1606, kClothSecond = 1607;
constexpr int32_t kFirstEntry = 0, kSecondEntry = 1, kCrouchEntry = 2;

}  // namespace

void ClothConfiguration(StateControl* ctx, Value value) {
  Player* player = pv::PlayerOf(ctx);
  const ClothComponent* cloth = player != nullptr ? FindClothComponent(ctx->owner) : nullptr;
  if (cloth == nullptr) return;
  int32_t wanted = kClothNoConfiguration;
  if (value->type == StateControlValue::kInt) {
    wanted = value->PayloadInt();
  } else if (value->type != StateControlValue::kEnum) {
    return;
  } else if (cloth->data == nullptr || cloth->data->configurationCount == 0) {
    wanted = kClothNoConfiguration;
  } else if (player->cover.IsCrouchCover()) {
    wanted = kCrouchEntry;
  } else if (value->payload == kClothNone) {
    wanted = kClothNoConfiguration;
  } else if (value->payload == kClothFirst) {
    wanted = kFirstEntry;
  } else if (value->payload == kClothSecond) {
    wanted = kSecondEntry;
  } else {
    return;
  }
  player->RequestClothConfiguration(wanted);
}

}  // namespace zyn::player_properties
