#include "game/components/weapons/WeaponParts.h"

#include "engine/instance/uber/UberObjectComposite.h"

namespace zyn {

Instance* LeastWeaponParts::SectionInstance(const Instance& weapon, int32_t index) {
  const UberObjectComposite* composite = GetParentComposite(&weapon);
  return composite != nullptr ? composite->GetSectionInstance(index) : nullptr;
}

ServiceSlot<WeaponParts>& WeaponPartsSlot() {
  static LeastWeaponParts least;
  static ServiceSlot<WeaponParts> slot(least);
  return slot;
}

}  // namespace zyn
