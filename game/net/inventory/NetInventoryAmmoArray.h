#pragma once
// The ammunition counts by key of an inventory; a received update is applied to the component at
// once.

#include <cstdint>

#include "game/net/generated/NetInventory_DDL.h"

namespace Corvane {
class DOOperation;
}  // namespace Corvane

namespace zyn {

class NetInventoryAmmoArray : public Corvane::_DS_NetInventoryAmmoArray {
 public:
  /// After an update: the owning inventory hears of it.
  void AfterOperation(Corvane::DOOperation& operation) override;
  /// The owning inventory's handle, set at its set-up and never sent.
  uint32_t m_inventoryHandle = 0;
};

}  // namespace zyn
