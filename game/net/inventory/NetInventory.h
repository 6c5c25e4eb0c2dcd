#pragma once
// A player's replicated inventory, over the generated NetInventory: the items the player
// holds (as handles of replicated instances), the item in hand and the ammunition counts.
// Its master station writes the lists from the player's inventory component and sends them;
// every other station applies what it receives to its own component. Grants are decided on
// the host and routed to the master; the master can ask the host to rebuild it from the
// player's loadout.
//
//   inventory->GiveItem(item, true);       // host: added on the master, or sent to it
//   inventory->MasterUpdate();             // master, once a frame: grants, then the datasets
//   inventory->DuplicaUpdate();            // every station, once a frame: applies what came
//
// Main thread only.

#include <cstdint>
#include <vector>

#include "game/net/generated/NetInventory_DO.h"

namespace zyn {

class Instance;
class InventoryComponent;

class NetInventory : public Corvane::_DO_NetInventory {
 public:
  /// Entries each list reserves up front.
  static constexpr uint32_t kReservedEntries = 32;
  /// Item grants that may wait for their item at once; a further one drops the oldest.
  static constexpr uint32_t kMaxPendingGrants = 64;
  /// Game modes whose players take the character table's default loadout.
  static constexpr uint32_t kDefaultLoadoutModes[] = {3, 9};

  /// An item grant that waits on the master until its item's replicated instance is bound.
  struct PendingGrant {
    uint32_t item = 0;
    bool flag = false;
  };

  NetInventory() = default;
  /// The component forgets the object's handle; the pending grants go.
  ~NetInventory() override;

  // The caller's stubs.
  using Corvane::_DO_NetInventory::RMC_GiveAmmo;
  using Corvane::_DO_NetInventory::RMC_GiveItem;
  using Corvane::_DO_NetInventory::RMC_RequestInventoryReload;
  using Corvane::_DO_NetInventory::RMC_SetAmmo;

  // Grants: on the host only (elsewhere nothing); on the master applied, else sent to it.
  void GiveItem(Instance* item, bool flag);
  void GiveAmmo(uint32_t ammoKey, uint16_t count, bool flag);
  void SetAmmo(uint32_t ammoKey, uint16_t count);

  // The master's side.
  /// The component drops its items, the host is asked to rebuild them, reload pending is set.
  void RequestReload();
  /// The component adds the item; its entry is appended unless present.
  void AddItemLocal(Instance* item, bool flag);
  /// Erases the item's entry (an attached item's parent's); the HUD is told.
  void RemoveItem(const Instance* item);
  /// Empties the item list when it is not empty.
  void ClearItems();
  /// Reload pending is set (settled master only).
  void SetReloadPending();
  /// The item's entry gets flag false.
  void ClearItemFlag(const Instance& item);
  void SetCurrentItem(int32_t item);
  /// The component's count is set, then mirrored.
  void SetAmmoLocal(uint32_t ammoKey, uint16_t count);
  /// Mirrors the component's count of the key; decreases that stay above zero wait for
  /// another change to be sent.
  void UpdateAmmoEntry(uint32_t ammoKey);

  // Reads, on any station.
  uint32_t GetItemCount() const { return m_Items.m_Vec.Size(); }
  /// The bound instance of entry i; null past the end or when it does not resolve.
  Instance* GetItemInstance(uint32_t index) const;
  /// False past the end.
  bool GetItemFlag(uint32_t index) const;
  /// The object id of entry i's instance; 0 past the end or unresolved.
  uint32_t GetItemObjectId(uint32_t index) const;
  const std::vector<PendingGrant>& GetPendingGrants() const { return pendingGrants_; }

  /// The owning player's inventory component, through `m_hOwner`; null while unresolved.
  InventoryComponent* FindComponent() const;

  /// Master, once a frame: first-frame set-up, pending grants, the reload, dirty datasets sent.
  void MasterUpdate();
  /// Every station, once a frame: received items (retried until fully applied) and item in hand.
  void DuplicaUpdate();
  /// The ammunition counts to the component; skipped on the owner's master station unless
  /// they were received.
  void ApplyAmmo(bool received);
  /// The item in hand to the component (not on the owner's master station).
  void ApplyCurrentItem();

  /// Received updates of the datasets.
  void OnItemsReceived() { itemsDirty_ = true; }
  void OnCurrentReceived() { currentDirty_ = true; }

  void OnSetUp() override;
  /// Binds the component; without it the object stays uninitialised and is offered again.
  void Initialize() override;
  void PostUpdate() override { MasterUpdate(); }
  void PreUpdate() override { DuplicaUpdate(); }
  void DebugDumpDataSets() override;

  // Handlers of the remote calls, on the master.
  void RMC_GiveAmmo(int32_t iType, int16_t iAmount, bool bPromptUI);
  /// Queues the grant until its item resolves.
  void RMC_GiveItem(uint32_t itemID, bool bMakeReady);
  /// On the host: the component is rebuilt from the player's loadout.
  void RMC_RequestInventoryReload();
  void RMC_SetAmmo(int32_t iType, int16_t iAmount);

 private:
  /// Grants of the loadout's upgrade and trait ids, then the loadout weapons (host only);
  /// modes 3 and 9 take the character table's default loadout instead.
  void RunLoadoutStep(InventoryComponent& component);
  /// Passes on the grants whose items are bound; the others stay.
  void ApplyPendingGrants();
  /// The first entry of the item handle, or -1.
  int32_t FindItemEntry(uint32_t itemHandle) const;
  /// True on the station that holds the owning player's master copy.
  bool OnOwnersStation(const InventoryComponent& component) const;
  /// The item instance of a handle once its replicated instance is bound; else null with
  /// the kit's error when it does not name one.
  static Instance* ResolveItem(uint32_t itemHandle);

  std::vector<PendingGrant> pendingGrants_;
  bool firstUpdateDone_ = false;
  bool itemsDirty_ = false;
  bool ammoDirty_ = false;
  bool currentDirty_ = false;
  bool reloadPending_ = false;
};

}  // namespace zyn
