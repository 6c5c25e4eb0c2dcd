#pragma once
// The outfit manager as the player object's preload reaches it: which outfit the player
// object wears, and dropping it when the object is released. Outfits are not loaded yet:
// the least manager remembers the player object and its outfit.
//
//   zyn::GetOutfitManager().SetPlayerOutfit(objectId, outfit);
//   zyn::GetOutfitManager().DropPlayerOutfit(objectId);

#include <cstdint>

namespace zyn {

class OutfitManager {
 public:
  /// The player object `objectId` wears `outfit` (0: its own).
  void SetPlayerOutfit(uint32_t objectId, uint32_t outfit) {
    playerObject = objectId;
    playerOutfit = outfit;
    ++outfitsSet;
  }
  /// Drops the outfit of the player object.
  void DropPlayerOutfit(uint32_t objectId) {
    if (objectId == playerObject) playerObject = 0;
    playerOutfit = 0;
  }

  uint32_t playerObject = 0;  ///< 0: none
  uint32_t playerOutfit = 0;
  uint32_t outfitsSet = 0;
};

/// The one outfit manager.
OutfitManager& GetOutfitManager();

}  // namespace zyn
