#pragma once
// What the gameplay components ask of the menu and HUD layer above them: the birth of thrown
// objects (which the HUD glue owns) and notices shown to the player. The least HUD births
// nothing and shows nothing.
//
//   zyn::Instance* knife = zyn::GetHudNeighbour().BirthThrownObject(owner, word, objectId, placement);

#include <cstdint>

#include "engine/core/statics/Service.h"

namespace zyn {

class Instance;
struct Matrix;

class HudNeighbour {
 public:
  virtual ~HudNeighbour() = default;
  /// Births a thrown object for the owner at the placement; null when the birth fails.
  virtual Instance* BirthThrownObject(Instance* owner, uint32_t placementWord, uint32_t objectId,
                                      const Matrix& placement) = 0;
  /// Shows a notice of the given kind with its value (pickups, salvage, grants).
  virtual void ShowNotice(uint32_t kind, uint32_t value) = 0;
};

class LeastHudNeighbour final : public HudNeighbour {
 public:
  Instance* BirthThrownObject(Instance*, uint32_t, uint32_t, const Matrix&) override { return nullptr; }
  void ShowNotice(uint32_t, uint32_t) override {}
};

ServiceSlot<HudNeighbour>& HudNeighbourSlot();
inline HudNeighbour& GetHudNeighbour() { return HudNeighbourSlot().Get(); }

}  // namespace zyn
