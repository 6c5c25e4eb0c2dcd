/*
 * Keeps three datasets (items, item in hand, ammunition counts) in step with an inventory
 * component. Local changes write an entry and raise a dirty flag, which MasterUpdate turns into a
 * send; received items and item in hand raise the same flags, and DuplicaUpdate then carries them
 * into the component. Host grants either act at once or travel as one-way calls to the object's
 * master. Item grants that travelled pass through a queue first, since their instance may not be
 * bound when the call arrives. The component is looked up for each use and can be null.
 */
#include "game/net/inventory/NetInventory.h"

#include <algorithm>

#include "engine/core/log/Log.h"
#include "engine/instance/Instance.h"
#include "game/components/inventory/InventoryArrays.h"
#include "game/components/inventory/InventoryComponent.h"
#include "game/components/inventory/InventoryItems.h"
#include "game/components/neighbours/InventoryNotices.h"
#include "game/components/weapons/WeaponComponent.h"
#include "game/net/instances/NetInstance.h"
#include "game/components/inventory/InventoryLoadouts.h"
#include "game/net/objects/NetDebugger.h"
#include "game/net/player/OneWayCalls.h"
#include "game/net/session/NetManagerBase.h"
#include "game/net/session/NetSessionManagerBase.h"
#include "net/kit/calls/CallContext.h"
#include "net/kit/errors/LastError.h"
#include "net/objects/DOCore.h"
#include "net/objects/ObjectErrors.h"
#include "net/objects/builtin/Session.h"

namespace zyn {

namespace {

using InventoryItemEntry = Corvane::DDLClassMetaType<Corvane::NetInventoryItem>;
using InventoryAmmoEntry = Corvane::DDLClassMetaType<Corvane::NetInventoryAmmo>;

// The object-id part of a replicated object's handle; 0 means it has none.
constexpr uint32_t kObjectIdMask = 0x3FFFFF;

// Without a manager or session manager the answer is no, and callers go on to look for the
// player's own loadout record.
bool UsesDefaultLoadout() {
  NetManagerBase* manager = NetManagerBase::GetInstance();
  NetSessionManagerBase* sessions = manager != nullptr ? manager->GetSessionManager() : nullptr;
  if (sessions == nullptr) return false;
  const uint32_t mode = sessions->GetSessionParams().gameMode;
  return std::find(std::begin(NetInventory::kDefaultLoadoutModes), std::end(NetInventory::kDefaultLoadoutModes), mode) !=
         std::end(NetInventory::kDefaultLoadoutModes);
}

// The context is released as soon as `send` returns, so `send` must issue the call itself and keep
// no reference to it.
void SendToMaster(NetInventory& inventory, auto send) {
  Corvane::RMCContext* call = OneWayCall(kToObjectMaster);
  send(inventory, *call);
  call->Release();
}

void TellHud(const InventoryComponent* component) {
  if (component != nullptr && component->owner != nullptr) GetInventoryNotices().SlotCountChanged(*component->owner);
}

}  // namespace

NetInventory::~NetInventory() {
  // The handle is cleared only while it still names this object; a component already bound to
  // another inventory keeps its link.
  if (InventoryComponent* component = FindComponent(); component != nullptr && component->netHandle == GetHandle().GetValue())
    component->netHandle = 0;
  pendingGrants_.clear();
}

Instance* NetInventory::ResolveItem(uint32_t itemHandle) {
  const Corvane::DuplicatedObject* object = Corvane::DOCore::FindObject(Corvane::DOHandle(itemHandle));
  if (object == nullptr) {
    Corvane::SignalErrorCode(Corvane::kWarningEmptyReference);
    return nullptr;
  }
  // The class check has to come before the cast below, because a handle can name any kind of
  // replicated object. The two failures signal different errors, while a matching object without
  // an instance returns null and signals nothing here.
  if (!object->IsAKindOf(Corvane::_DO_NetInstance::StaticClassId())) {
    Corvane::SignalErrorCode(Corvane::kErrorWrongClass);
    return nullptr;
  }
  return static_cast<const NetInstance*>(object)->GetGameInstance();
}

InventoryComponent* NetInventory::FindComponent() const {
  const NetInstance* owner = NetInstance::Resolve(m_Data.m_hOwner.GetValue());
  return owner != nullptr ? FindInventoryComponent(owner->GetGameInstance()) : nullptr;
}

bool NetInventory::OnOwnersStation(const InventoryComponent& component) const {
  // An owner without a net handle counts as not being on its own station, so ApplyAmmo and
  // ApplyCurrentItem still write to its component.
  return component.owner != nullptr && component.owner->netHandle != 0 && component.owner->IsNetMaster();
}

// ---- Grants (host) ------------------------------------------------------------------------------

void NetInventory::GiveItem(Instance* item, bool flag) {
  if (!NetManagerBase::IsHost() || item == nullptr) return;
  if (IsSettledMaster()) {
    AddItemLocal(item, flag);
    return;
  }
  // The handle travels in place of the pointer, which has no meaning on another station.
  // RMC_GiveItem queues it there until ApplyPendingGrants can resolve it.
  SendToMaster(*this, [&](NetInventory& self, Corvane::RMCContext& call) { self.RMC_GiveItem(call, item->netHandle, flag); });
}

void NetInventory::GiveAmmo(uint32_t ammoKey, uint16_t count, bool flag) {
  if (!NetManagerBase::IsHost()) return;
  if (IsSettledMaster()) {
    // Adds to the component alone and writes no entry of m_AmmoArray here, unlike SetAmmo, whose
    // path through SetAmmoLocal mirrors the count as well.
    if (InventoryComponent* component = FindComponent()) component->AddAmmo(ammoKey, count, flag);
    return;
  }
  SendToMaster(*this, [&](NetInventory& self, Corvane::RMCContext& call) {
    // The signed type only carries the bits: a count of 40000 travels as -25536, and the handler's
    // cast to uint16_t makes it 40000 again.
    self.RMC_GiveAmmo(call, static_cast<int32_t>(ammoKey), static_cast<int16_t>(count), flag);
  });
}

void NetInventory::SetAmmo(uint32_t ammoKey, uint16_t count) {
  if (!NetManagerBase::IsHost()) return;
  if (IsSettledMaster()) {
    SetAmmoLocal(ammoKey, count);
    return;
  }
  SendToMaster(*this, [&](NetInventory& self, Corvane::RMCContext& call) {
    self.RMC_SetAmmo(call, static_cast<int32_t>(ammoKey), static_cast<int16_t>(count));
  });
}

// ---- The master's lists -------------------------------------------------------------------------

void NetInventory::RequestReload() {
  if (!IsSettledMaster()) return;
  if (InventoryComponent* component = FindComponent()) component->ReleaseAllSlots();
  ClearItems();  // also when the component could not reach this object
  const Corvane::Session* session = Corvane::Session::GetInstance();
  if (session != nullptr) {
    // Addressed to the session's master station, because this code already runs on the object's
    // master and a call to that would come back here. The handler does nothing on a station that
    // is not the host.
    auto* call = new Corvane::RMCContext(session->GetMasterStation().GetHandle(), false);
    call->AddFlags(Corvane::CallContext::kOneWay);
    RMC_RequestInventoryReload(*call);
    call->Release();
  }
  // Stays set until MasterUpdate sees IsReloadDone answer true for the component.
  reloadPending_ = true;
}

void NetInventory::AddItemLocal(Instance* item, bool flag) {
  // The whole handle being nonzero is not enough: 0x00400000 has an object-id part of 0, so such
  // an item is refused.
  if (item == nullptr || (item->netHandle & kObjectIdMask) == 0) return;
  InventoryComponent* component = FindComponent();
  if (component != nullptr && component->AddItem(item, flag) != nullptr) TellHud(component);
  // The entry does not depend on the component, so it is appended even when there is none or
  // AddItem returned null. An item already listed keeps its entry and its old flag, even if `flag`
  // differs.
  if (FindItemEntry(item->netHandle) >= 0) return;
  InventoryItemEntry entry;
  entry.value.m_hInstance = Corvane::DOHandle(item->netHandle);
  entry.value.m_bReady = flag;
  m_Items.m_Vec.PushBack(entry);
  itemsDirty_ = true;
}

void NetInventory::RemoveItem(const Instance* item) {
  if (item == nullptr || (item->netHandle & kObjectIdMask) == 0) return;
  // An attached item may be listed under its parent's handle, so either handle matches below. The
  // first match in list order is erased and the search ends, so at most one entry goes per call.
  const bool attached = (item->flags & Instance::kAttached) != 0 && item->parent != nullptr;
  for (uint32_t i = 0; i < m_Items.m_Vec.Size(); ++i) {
    const uint32_t id = m_Items.m_Vec[i].value.m_hInstance.GetValue();
    if (id == item->netHandle || (attached && id == item->parent->netHandle)) {
      m_Items.m_Vec.Erase(i);
      itemsDirty_ = true;
      break;
    }
  }
  TellHud(FindComponent());
}

void NetInventory::ClearItems() {
  // An empty list leaves the dirty flag alone, so clearing twice does not cause a second send.
  if (m_Items.m_Vec.Size() == 0) return;
  m_Items.m_Vec.Clear();
  itemsDirty_ = true;
}

void NetInventory::SetReloadPending() {
  if (IsSettledMaster()) reloadPending_ = true;
}

void NetInventory::ClearItemFlag(const Instance& item) {
  const int32_t index = FindItemEntry(item.netHandle);
  if (index < 0) return;
  // The entry is changed as a copy and written back whole through Set. The list is marked for
  // sending even if the flag was already false.
  InventoryItemEntry entry = m_Items.m_Vec[static_cast<uint32_t>(index)];
  entry.value.m_bReady = false;
  m_Items.m_Vec.Set(static_cast<uint32_t>(index), entry);
  itemsDirty_ = true;
}

void NetInventory::SetCurrentItem(int32_t item) {
  m_CurrentItem.m_Item = static_cast<uint32_t>(item);
  currentDirty_ = true;
  // Returns early on the owner's station, where this call therefore only records the slot;
  // elsewhere the component follows at once.
  ApplyCurrentItem();
}

void NetInventory::SetAmmoLocal(uint32_t ammoKey, uint16_t count) {
  // The component has to be set first, because UpdateAmmoEntry reads the count back from it
  // instead of taking `count`. What is mirrored is thus what the component really holds.
  if (InventoryComponent* component = FindComponent()) component->SetAmmoCount(ammoKey, count, true);
  UpdateAmmoEntry(ammoKey);
}

void NetInventory::UpdateAmmoEntry(uint32_t ammoKey) {
  const InventoryComponent* component = FindComponent();
  // Without a component the key is mirrored as 0.
  const uint16_t count = component != nullptr ? component->GetAmmoCount(ammoKey) : 0;
  for (uint32_t i = 0; i < m_AmmoArray.m_Vec.Size(); ++i) {
    InventoryAmmoEntry entry = m_AmmoArray.m_Vec[i];
    if (static_cast<uint32_t>(entry.value.m_iType) != ammoKey) continue;
    // The old count decides whether the change is sent. From 30 to 29 only the entry is rewritten;
    // 29 to 0, 0 to 5 and 29 to 60 raise the flag. An unchanged 29 does not, but 0 to 0 does.
    const uint16_t stored = static_cast<uint16_t>(entry.value.m_iAmount);
    entry.value.m_iAmount = static_cast<int16_t>(count);
    m_AmmoArray.m_Vec.Set(i, entry);
    // Decreases that stay above zero ride along with the next change that is sent.
    if ((stored != count && stored == 0) || count == 0 || stored < count) ammoDirty_ = true;
    return;
  }
  // A key seen for the first time gets its own entry and is sent whatever its count, 0 included.
  InventoryAmmoEntry entry;
  entry.value.m_iType = static_cast<int32_t>(ammoKey);
  entry.value.m_iAmount = static_cast<int16_t>(count);
  m_AmmoArray.m_Vec.PushBack(entry);
  ammoDirty_ = true;
}

// ---- Reads --------------------------------------------------------------------------------------

int32_t NetInventory::FindItemEntry(uint32_t itemHandle) const {
  for (uint32_t i = 0; i < m_Items.m_Vec.Size(); ++i) {
    if (m_Items.m_Vec[i].value.m_hInstance.GetValue() == itemHandle) return static_cast<int32_t>(i);
  }
  return -1;
}

Instance* NetInventory::GetItemInstance(uint32_t index) const {
  if (index >= m_Items.m_Vec.Size()) return nullptr;
  const NetInstance* item = NetInstance::Resolve(m_Items.m_Vec[index].value.m_hInstance.GetValue());
  return item != nullptr ? item->GetGameInstance() : nullptr;
}

bool NetInventory::GetItemFlag(uint32_t index) const {
  return index < m_Items.m_Vec.Size() && m_Items.m_Vec[index].value.m_bReady;
}

uint32_t NetInventory::GetItemObjectId(uint32_t index) const {
  const Instance* item = GetItemInstance(index);
  return item != nullptr ? ObjectIdOf(*item) : 0;
}

// ---- Set-up and frames --------------------------------------------------------------------------

void NetInventory::OnSetUp() {
  const uint32_t self = PeekHandle().GetValue();
  m_AmmoArray.m_inventoryHandle = self;
  m_CurrentItem.m_inventoryHandle = self;
  m_Items.m_inventoryHandle = self;
  // Grants queued before set-up do not carry over into it.
  pendingGrants_.clear();
  NetObject::OnSetUp();
  m_AmmoArray.m_Vec.Reserve(kReservedEntries);
  m_Items.m_Vec.Reserve(kReservedEntries);
}

void NetInventory::Initialize() {
  // Raised before the component is looked up, so an attempt that ends early still leaves the item
  // in hand marked.
  currentDirty_ = true;
  InventoryComponent* component = FindComponent();
  if (component == nullptr) return;  // offered again in a later frame
  // The destructor compares against this handle when it unlinks the component.
  component->netHandle = GetHandle().GetValue();
  if (NetManagerBase::IsHost()) RunLoadoutStep(*component);
  component->SyncFromNetInventory();
  itemsDirty_ = true;
  // Passing true writes the counts even on the owner's station, where false would skip them.
  ApplyAmmo(true);
  // Reached only with a component bound; the early return above leaves the base class
  // uninitialised so that the object can be offered again.
  NetObject::Initialize();
}

void NetInventory::RunLoadoutStep(InventoryComponent& component) {
  Instance* player = component.owner;
  if (player == nullptr || !IsPlayerInstance(player)) return;
  InventoryLoadouts& loadouts = GetInventoryLoadouts();
  if (UsesDefaultLoadout()) {
    loadouts.ApplyDefaultLoadout(component);
    return;
  }
  PlayerLoadoutRecord record;
  if (!loadouts.FindLoadout(*player, record)) return;
  // When this station holds the player's master copy, the grants are left to the first
  // MasterUpdate, which makes them with false as the last argument. Without this test the host's
  // own player would be granted them twice.
  if (!player->IsNetMaster()) {
    for (const int32_t id : record.grants) {
      if (id != PlayerLoadoutRecord::kEmpty) loadouts.GrantTrait(*player, id, true);
    }
  }
  loadouts.ApplyLoadout(component, record);
}

void NetInventory::MasterUpdate() {
  InventoryComponent* component = FindComponent();
  // One-time set-up. A player outside the default-loadout modes gets the record's grants and a
  // pending reload, the latter even when no record is found. On the host the loadout step then
  // runs, as it also does in Initialize.
  if (!firstUpdateDone_) {
    if (component != nullptr && component->owner != nullptr && IsPlayerInstance(component->owner) &&
        !UsesDefaultLoadout()) {
      PlayerLoadoutRecord record;
      InventoryLoadouts& loadouts = GetInventoryLoadouts();
      if (loadouts.FindLoadout(*component->owner, record)) {
        for (const int32_t id : record.grants) {
          if (id != PlayerLoadoutRecord::kEmpty) loadouts.GrantTrait(*component->owner, id, false);
        }
      }
      reloadPending_ = true;
    }
    if (component != nullptr && NetManagerBase::IsHost()) {
      RunLoadoutStep(*component);
      component->SyncFromNetInventory();
      itemsDirty_ = true;
      ApplyAmmo(false);
    }
    // Set even when no component was found, so the block above is not tried again.
    firstUpdateDone_ = true;
  }
  // Runs before the sends, so an item whose instance has just been bound goes out with this
  // frame's item list.
  ApplyPendingGrants();
  if (reloadPending_ && component != nullptr && GetInventoryLoadouts().IsReloadDone(*component)) reloadPending_ = false;
  if (itemsDirty_) UpdateDataSet(&m_Items);
  if (currentDirty_) UpdateDataSet(&m_CurrentItem);
  if (ammoDirty_) UpdateDataSet(&m_AmmoArray);
  itemsDirty_ = currentDirty_ = ammoDirty_ = false;
}

void NetInventory::ApplyPendingGrants() {
  // The index moves on only past grants that stay. With A unresolved and B and C ready, A keeps
  // place 0, B is erased from place 1, and C slides into place 1 for the next pass.
  for (size_t i = 0; i < pendingGrants_.size();) {
    Instance* item = ResolveItem(pendingGrants_[i].item);
    if (item == nullptr) {
      ++i;  // not bound yet: a later frame
      continue;
    }
    // Copied out first, because the erase destroys the element that holds it. The grant leaves the
    // queue before AddItemLocal calls into the component.
    const bool flag = pendingGrants_[i].flag;
    pendingGrants_.erase(pendingGrants_.begin() + static_cast<std::ptrdiff_t>(i));
    AddItemLocal(item, flag);
  }
}

void NetInventory::DuplicaUpdate() {
  if (itemsDirty_) {
    InventoryComponent* component = FindComponent();
    // The flag falls only when the sync reports success, so a missing component or a partial sync
    // is tried again next frame.
    if (component != nullptr && component->SyncFromNetInventory()) itemsDirty_ = false;
  }
  if (currentDirty_) {
    // Tried once per change: the flag falls whether or not a component was there to take it.
    ApplyCurrentItem();
    currentDirty_ = false;
  }
}

void NetInventory::ApplyAmmo(bool received) {
  InventoryComponent* component = FindComponent();
  // On the owner's station the component is the source and the array its copy, so writing the
  // array back is allowed only for received counts.
  if (component == nullptr || (OnOwnersStation(*component) && !received)) return;
  for (uint32_t i = 0; i < m_AmmoArray.m_Vec.Size(); ++i) {
    const Corvane::NetInventoryAmmo& entry = m_AmmoArray.m_Vec[i].value;
    component->SetAmmoCount(static_cast<uint32_t>(entry.m_iType), static_cast<uint16_t>(entry.m_iAmount), true);
  }
}

void NetInventory::ApplyCurrentItem() {
  InventoryComponent* component = FindComponent();
  if (component == nullptr || OnOwnersStation(*component)) return;
  const uint32_t wanted = m_CurrentItem.m_Item;
  // Taken before the slot is released, so the choice below still compares with the slot that was
  // in use on entry.
  const uint32_t current = component->currentSlotKey;
  // With slot 5 in use, a wanted 7 puts 5 away and equips 7, a wanted 5 skips this block and only
  // activates the slot, and a wanted 0 puts the item away and stops there.
  if (wanted == 0 || wanted != current) {
    // The weapon is asked for while it is still equipped, ahead of the stow and release.
    if (WeaponComponent* weapon = FindWeaponComponent(component->GetEquippedWeapon())) weapon->SetLoadedAmmoShown(false);
    component->StowCurrent(false);
    component->ReleaseCurrentSlot();
  }
  if (wanted == 0) return;
  if (wanted == current) {
    component->ActivateSlot(wanted);
  } else {
    component->EquipSlotKey(wanted, true, true);
  }
}

void NetInventory::DebugDumpDataSets() {
  if (!IsSettledMaster()) return;
  NetManagerBase* manager = NetManagerBase::GetInstance();
  NetDebugger* debugger = manager != nullptr ? manager->GetNetDebugger() : nullptr;
  if (debugger == nullptr) return;
  const auto count = [](auto& statistics) {
    // A dataset whose statistics do not exist is shown as 0, without asking for its messages.
    return statistics.Exists() ? static_cast<int>(statistics.GetMessages()->GetTotal()) : 0;
  };
  AppendNetDebugText(debugger->text, "\n    m_Items(%d)", count(NetInventoryArray::Statistics()));
  AppendNetDebugText(debugger->text, "\n    m_CurrentItem(%d)", count(NetInventoryCurrent::Statistics()));
  AppendNetDebugText(debugger->text, "\n    m_Data(%d)", count(Corvane::NetInventoryData::Statistics()));
  AppendNetDebugText(debugger->text, "\n    m_AmmoArray(%d)", count(NetInventoryAmmoArray::Statistics()));
}

// ---- Remote calls -------------------------------------------------------------------------------

void NetInventory::RMC_GiveAmmo(int32_t iType, int16_t iAmount, bool bPromptUI) {
  // A grant that arrives where this object is not the settled master is dropped, not passed on.
  if (!IsSettledMaster()) return;
  if (InventoryComponent* component = FindComponent())
    component->AddAmmo(static_cast<uint32_t>(iType), static_cast<uint16_t>(iAmount), bPromptUI);
}

void NetInventory::RMC_GiveItem(uint32_t itemID, bool bMakeReady) {
  if (!IsADuplicationMaster()) return;
  // With 64 grants waiting, the next one pushes out the front, which is the oldest because new
  // ones join at the back. Even an item that would resolve now waits for ApplyPendingGrants.
  if (pendingGrants_.size() >= kMaxPendingGrants) {
    Log("NetInventory: item grant 0x%08x dropped, its item never resolved", pendingGrants_.front().item);
    pendingGrants_.erase(pendingGrants_.begin());
  }
  pendingGrants_.push_back({itemID, bMakeReady});
}

void NetInventory::RMC_RequestInventoryReload() {
  if (!NetManagerBase::IsHost()) return;
  InventoryComponent* component = FindComponent();
  if (component == nullptr || component->owner == nullptr) return;
  PlayerLoadoutRecord record;
  InventoryLoadouts& loadouts = GetInventoryLoadouts();
  // Only the loadout is applied again; the record's trait grants are not repeated. The weapon
  // modifiers are refreshed even when the player has no record.
  if (loadouts.FindLoadout(*component->owner, record)) loadouts.ApplyLoadout(*component, record);
  component->RefreshWeaponModifiers();
}

void NetInventory::RMC_SetAmmo(int32_t iType, int16_t iAmount) {
  // Goes through SetAmmoLocal, so the component and the replicated entry change together.
  if (IsSettledMaster()) SetAmmoLocal(static_cast<uint32_t>(iType), static_cast<uint16_t>(iAmount));
}

}  // namespace zyn
