/*
 * Carries the components' inventory calls, which know a replicated inventory only by its handle,
 * to the NetInventory behind it. Each call looks the handle up afresh, so no pointer is kept
 * between calls, and an unknown handle gives a neutral answer or no effect. Calls that change the
 * replicated lists directly run only on a settled master, while gifts of items and ammunition are
 * passed on from whichever station makes them.
 */
#include "game/net/inventory/NetInventoryNetwork.h"

#include <algorithm>

#include "game/net/inventory/NetInventory.h"
#include "net/kit/calls/CallContext.h"
#include "net/kit/errors/LastError.h"
#include "net/objects/DOCore.h"

namespace zyn {

namespace {

// Counts the replicated lists carry as unsigned 16-bit words.
uint16_t CountWord(int32_t count) { return static_cast<uint16_t>(std::clamp<int32_t>(count, 0, UINT16_MAX)); }

}  // namespace

NetInventory* NetInventoryNetwork::Resolve(uint32_t handle) {
  Corvane::DuplicatedObject* object = Corvane::DOCore::FindObject(Corvane::DOHandle(handle));
  if (object == nullptr || !object->IsAKindOf(NetInventory::StaticClassId())) return nullptr;
  return static_cast<NetInventory*>(object);
}

uint32_t NetInventoryNetwork::CreateNetInventory(uint32_t ownerNetHandle) {
  NetInventory* inventory = NetInventory::Create(Corvane::CallContext::kWaitForever);
  if (inventory == nullptr) return 0;
  // The owner is written while the object is still unpublished, so it is never published without
  // one. The caller gets either the handle of a published inventory or 0.
  inventory->m_Data.m_hOwner = Corvane::DOHandle(ownerNetHandle);
  const uint32_t handle = inventory->GetHandle().GetValue();
  if (inventory->Publish(0)) return handle;
  inventory->DeleteMain();  // never seen by another station
  return 0;
}

NetObjectLookup NetInventoryNetwork::Lookup(uint32_t handle) {
  const Corvane::DuplicatedObject* object = Corvane::DOCore::FindObject(Corvane::DOHandle(handle));
  // Unlike Resolve, this tells a handle with no object from one that belongs to another class.
  if (object == nullptr) return NetObjectLookup::kMissing;
  return object->IsAKindOf(NetInventory::StaticClassId()) ? NetObjectLookup::kFound : NetObjectLookup::kOtherClass;
}

bool NetInventoryNetwork::IsMaster(uint32_t handle) {
  const NetInventory* inventory = Resolve(handle);
  return inventory != nullptr && inventory->IsSettledMaster();
}

uint32_t NetInventoryNetwork::ItemCount(uint32_t handle) {
  const NetInventory* inventory = Resolve(handle);
  return inventory != nullptr ? inventory->GetItemCount() : 0;
}

Instance* NetInventoryNetwork::Item(uint32_t handle, uint32_t index, uint8_t& notify) {
  const NetInventory* inventory = Resolve(handle);
  // The flag is written even when the handle resolves to nothing, so the caller reads 0 and not an
  // unset byte.
  notify = inventory != nullptr && inventory->GetItemFlag(index) ? 1 : 0;
  return inventory != nullptr ? inventory->GetItemInstance(index) : nullptr;
}

void NetInventoryNetwork::RemoveItem(uint32_t handle, const Instance& item) {
  if (NetInventory* inventory = Resolve(handle); inventory != nullptr && inventory->IsSettledMaster())
    inventory->RemoveItem(&item);
}

void NetInventoryNetwork::Clear(uint32_t handle) {
  if (NetInventory* inventory = Resolve(handle); inventory != nullptr && inventory->IsSettledMaster())
    inventory->ClearItems();
}

void NetInventoryNetwork::Delete(uint32_t handle) {
  // No master test is needed here, because DeleteIfMaster makes that decision itself.
  if (NetInventory* inventory = Resolve(handle)) inventory->DeleteIfMaster();
}

void NetInventoryNetwork::SignalErrorCode(uint32_t code) { Corvane::SignalErrorCode(code); }

void NetInventoryNetwork::RequestAddAmmo(uint32_t handle, uint32_t ammoKey, int32_t amount, bool notify) {
  // CountWord clamps instead of wrapping: an amount of -5 is given as 0 and 70000 as 65535, where
  // a plain cast would turn 70000 into 4464.
  if (NetInventory* inventory = Resolve(handle)) inventory->GiveAmmo(ammoKey, CountWord(amount), notify);
}

void NetInventoryNetwork::AmmoChanged(uint32_t handle, uint32_t ammoKey) {
  if (NetInventory* inventory = Resolve(handle); inventory != nullptr && inventory->IsSettledMaster())
    inventory->UpdateAmmoEntry(ammoKey);
}

void NetInventoryNetwork::SendItemGrant(uint32_t handle, int32_t key, int32_t total) {
  if (NetInventory* inventory = Resolve(handle)) inventory->GiveAmmo(static_cast<uint32_t>(key), CountWord(total), false);
}

void NetInventoryNetwork::ItemAdded(uint32_t handle, Instance& item, bool notify) {
  if (NetInventory* inventory = Resolve(handle)) inventory->GiveItem(&item, notify);
}

void NetInventoryNetwork::SwitchToSlot(uint32_t handle, uint32_t key) {
  if (NetInventory* inventory = Resolve(handle); inventory != nullptr && inventory->IsSettledMaster())
    inventory->SetCurrentItem(static_cast<int32_t>(key));
}

}  // namespace zyn
