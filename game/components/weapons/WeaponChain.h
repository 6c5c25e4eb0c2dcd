#pragma once
// The weapons visited along one walk of linked weapons (section weapons named by item links,
// each of which may link further). Data may link a weapon back to one already on the walk;
// the walk stops there instead of going round for ever.
//
//   zyn::WeaponChain chain(self);
//   while (next != nullptr && chain.Enter(next)) ...

#include <cstdint>

namespace zyn {

class WeaponComponent;

class WeaponChain {
 public:
  /// Weapons a walk can visit: every weapon of the world at most once.
  static constexpr uint32_t kCapacity = 200;

  explicit WeaponChain(const WeaponComponent* first) { Enter(first); }
  /// True when the weapon is new on the walk (it is then recorded); false when it was
  /// visited already or the walk is full.
  bool Enter(const WeaponComponent* weapon) {
    for (uint32_t i = 0; i < count_; ++i)
      if (visited_[i] == weapon) return false;
    if (count_ == kCapacity) return false;
    visited_[count_++] = weapon;
    return true;
  }

 private:
  const WeaponComponent* visited_[kCapacity];
  uint32_t count_ = 0;
};

}  // namespace zyn
