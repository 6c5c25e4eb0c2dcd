#pragma once
// The selected loadout and ammunition type of a replicated weapon; a received update hands
// them to the weapon.

#include <cstdint>

#include "game/net/generated/NetComponent_DDL.h"

namespace Corvane {
class DOOperation;
}  // namespace Corvane

namespace zyn {

class NetWeaponAmmo : public Corvane::_DS_NetWeaponAmmo {
 public:
  /// After an update: the weapon twin's ApplyAmmo.
  void AfterOperation(Corvane::DOOperation& operation) override;
  /// The handle of the dataset's component, set by the game and never sent.
  uint32_t m_componentHandle = 0;
};

}  // namespace zyn
