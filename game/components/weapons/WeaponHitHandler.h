#pragma once
// The hit handler of a weapon held by a character: a blow that strikes the weapon rather than
// its holder may be taken by it (a shield or a parrying blade). The least handler takes no
// blow, so every blow goes on to its victim.
//
//   if (zyn::GetWeaponHitHandler().OnHit(*weapon, blow)) return;   // the weapon took it

#include "engine/core/statics/Service.h"

namespace zyn {

class WeaponComponent;
struct DamageInfo;

class WeaponHitHandler {
 public:
  virtual ~WeaponHitHandler() = default;
  /// True when the weapon takes the blow.
  virtual bool OnHit(WeaponComponent& weapon, const DamageInfo& blow) = 0;
};

class LeastWeaponHitHandler final : public WeaponHitHandler {
 public:
  bool OnHit(WeaponComponent&, const DamageInfo&) override { return false; }
};

ServiceSlot<WeaponHitHandler>& WeaponHitHandlerSlot();
/// The handler in force; never null.
inline WeaponHitHandler& GetWeaponHitHandler() { return WeaponHitHandlerSlot().Get(); }

}  // namespace zyn
