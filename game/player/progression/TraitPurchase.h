#pragma once
// What buying a trait costs: skill points, salvage and one other kind of ammunition. The
// trait records of the progression data carry no cost fields the game reads yet, so every
// trait costs the defaults below until they do; a caller that knows another price passes it.
//
//   player->BuyTrait(data.GetItem(n), n);                        // the default price
//   player->BuyTrait(item, n, zyn::TraitPurchaseCost{3, 10, 0, 0});

#include <cstdint>

namespace zyn {

struct ProgressionTrait;

struct TraitPurchaseCost {
  /// The price of a trait whose record names none.
  static constexpr uint32_t kDefaultSkillPoints = 1;
  static constexpr uint32_t kDefaultSalvage = 0;
  static constexpr uint32_t kDefaultAmmunition = 0;
  /// The scope and name of the ammunition paid when the cost names no key.
  static constexpr const char* kAmmoScope = "Ammo";
  static constexpr const char* kDefaultAmmoName = "";

  uint32_t skillPoints = kDefaultSkillPoints;
  uint32_t salvage = kDefaultSalvage;
  uint32_t ammunition = kDefaultAmmunition;
  uint32_t ammoKey = 0;  ///< 0: the default key

  /// The price of a trait record.
  static TraitPurchaseCost Of(const ProgressionTrait& item);
  /// The key of the ammunition paid: the cost's own, else "Ammo" with the empty name.
  uint32_t PaidAmmoKey() const;
};

}  // namespace zyn
