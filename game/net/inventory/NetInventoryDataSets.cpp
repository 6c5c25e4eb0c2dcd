/*
 * Passes each received update of an inventory's three datasets on to the NetInventory that owns
 * them. The hooks share one lookup that turns the dataset's stored handle into the inventory.
 * Items and the item in hand go to the inventory's receive handlers, while ammunition is applied
 * straight from the hook.
 */
#include "game/net/inventory/NetInventory.h"
#include "game/net/inventory/NetInventoryAmmoArray.h"
#include "game/net/inventory/NetInventoryArray.h"
#include "game/net/inventory/NetInventoryCurrent.h"
#include "net/objects/DOCore.h"
#include "net/objects/DOOperations.h"

namespace zyn {

namespace {

// The inventory a dataset belongs to, on a received update only.
NetInventory* ReceivingInventory(const Corvane::DOOperation& operation, uint32_t handle) {
  if (operation.GetID() != Corvane::kOpUpdateDataSet || handle == 0) return nullptr;
  Corvane::DuplicatedObject* object = Corvane::DOCore::FindObject(Corvane::DOHandle(handle));
  // The class check is what makes the cast below valid; a handle that resolves to another kind of
  // object yields null and the hook does nothing.
  if (object == nullptr || !object->IsAKindOf(NetInventory::StaticClassId())) return nullptr;
  return static_cast<NetInventory*>(object);
}

}  // namespace

void NetInventoryArray::AfterOperation(Corvane::DOOperation& operation) {
  if (NetInventory* inventory = ReceivingInventory(operation, m_inventoryHandle)) inventory->OnItemsReceived();
}

void NetInventoryCurrent::AfterOperation(Corvane::DOOperation& operation) {
  if (NetInventory* inventory = ReceivingInventory(operation, m_inventoryHandle)) inventory->OnCurrentReceived();
}

void NetInventoryAmmoArray::AfterOperation(Corvane::DOOperation& operation) {
  if (NetInventory* inventory = ReceivingInventory(operation, m_inventoryHandle)) inventory->ApplyAmmo(true);
}

}  // namespace zyn
