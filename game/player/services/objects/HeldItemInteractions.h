#pragma once
// What the shared-set conditions ask of the interaction manager above the player: whether a
// character may use an object now through a held item's use record with a key (the master
// copy, the key or free-user rule, the use radius and the reference distance). The least
// manager is not built yet: it allows no use.
//
//   if (zyn::GetHeldItemInteractions().CanInteract(*owner, *item, *use, key)) ...

#include <cstdint>

#include "engine/core/statics/Service.h"

namespace zyn {

class Instance;
struct HeldItemUse;

class HeldItemInteractions {
 public:
  virtual ~HeldItemInteractions() = default;
  /// True when `character` may use `object` through `use` with `key`.
  virtual bool CanInteract(Instance& character, Instance& object, const HeldItemUse& use, int32_t key) = 0;
};

class LeastHeldItemInteractions final : public HeldItemInteractions {
 public:
  bool CanInteract(Instance&, Instance&, const HeldItemUse&, int32_t) override { return false; }
};

ServiceSlot<HeldItemInteractions>& HeldItemInteractionsSlot();
/// The interaction manager in force; never null.
inline HeldItemInteractions& GetHeldItemInteractions() { return HeldItemInteractionsSlot().Get(); }

}  // namespace zyn
