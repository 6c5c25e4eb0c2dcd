#pragma once
// The carried items of an inventory; a received update marks them to be applied to the component
// by the next duplica update (retried until the component takes them all).

#include <cstdint>

#include "game/net/generated/NetInventory_DDL.h"

namespace Corvane {
class DOOperation;
}  // namespace Corvane

namespace zyn {

class NetInventoryArray : public Corvane::_DS_NetInventoryArray {
 public:
  /// After an update: the owning inventory hears of it.
  void AfterOperation(Corvane::DOOperation& operation) override;
  /// The owning inventory's handle, set at its set-up and never sent.
  uint32_t m_inventoryHandle = 0;
};

}  // namespace zyn
