/*
 * Creates the shared slot on first use, after its least parts, so that they outlive it.
 */
#include "game/physics/cloth/ClothParts.h"

namespace zyn {

ServiceSlot<ClothParts>& ClothPartsSlot() {
  static LeastClothParts least;
  static ServiceSlot<ClothParts> slot(least);
  return slot;
}

}  // namespace zyn
