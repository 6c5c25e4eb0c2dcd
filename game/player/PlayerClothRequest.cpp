// The cloth configuration her states ask for: kept until her frame applies it, and dropped
// when her cloth changed configuration in between (something else switched it).

#include "game/physics/cloth/ClothComponent.h"
#include "game/physics/cloth/ClothComponentArray.h"
#include "game/player/Player.h"

namespace zyn {

void Player::RequestClothConfiguration(int32_t configuration) {
  const ClothComponent* cloth = FindClothComponent(instance);
  if (cloth == nullptr || cloth->configuration == configuration) return;
  clothRequest = {1, configuration, cloth->configuration};
}

void Player::ApplyClothRequest() {
  if (clothRequest.pending == 0) return;
  clothRequest.pending = 0;
  ClothComponent* cloth = FindClothComponent(instance);
  if (cloth != nullptr && cloth->configuration == clothRequest.seen) cloth->SetConfiguration(clothRequest.wanted);
}

}  // namespace zyn
