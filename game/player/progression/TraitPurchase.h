#pragma once
// What buying a trait costs: skill points, salvage and one other kind of ammunition, as the
// trait's record in the progression data gives them; a caller that knows another price
// passes it.
//
//   player->BuyTrait(data.GetItem(n), n);                        // the record's price
//   player->BuyTrait(item, n, zyn::TraitPurchaseCost{3, 10, 0, 0});

#include <cstdint>

namespace zyn {

struct ProgressionTrait;

struct TraitPurchaseCost {
  /// The scope and name of the ammunition paid when the cost names no key.
  static constexpr const char* kAmmoScope = "Ammo";
  static constexpr const char* kDefaultAmmoName = "";

  uint32_t skillPoints = 0;
  uint32_t salvage = 0;
  uint32_t ammunition = 0;
  uint32_t ammoKey = 0;  ///< 0: the default key

  /// The price of a trait record (its paid ammunition's key only when it lies in the record).
  static TraitPurchaseCost Of(const ProgressionTrait& item);
  /// The key of the ammunition paid: the cost's own, else "Ammo" with the empty name.
  uint32_t PaidAmmoKey() const;
};

}  // namespace zyn
