#pragma once
// The item in hand of an inventory (the component's slot key, 0 none); a received update marks it
// to be applied by the next duplica update.

#include <cstdint>

#include "game/net/generated/NetInventory_DDL.h"

namespace Corvane {
class DOOperation;
}  // namespace Corvane

namespace zyn {

class NetInventoryCurrent : public Corvane::_DS_NetInventoryCurrent {
 public:
  /// After an update: the owning inventory hears of it.
  void AfterOperation(Corvane::DOOperation& operation) override;
  /// The owning inventory's handle, set at its set-up and never sent.
  uint32_t m_inventoryHandle = 0;
};

}  // namespace zyn
