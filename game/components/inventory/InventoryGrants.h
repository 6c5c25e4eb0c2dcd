#pragma once
// Items given to an inventory by object id. A grant of an object whose data is resident births
// its instances at once; any other grant waits in `PendingInventoryGrants` (one list for every
// inventory, in order of arrival) until the object has loaded, and the next in-game frame's
// ProcessLoadedInventoryGrants births them. The list is the inventory node registry: a
// grant's registration names its object id and its action-graph listener, so the load
// callback marks it loaded and a destroyed listener is forgotten.
//
//   inventory.GrantItem(bowId, 1, /*loadoutValue=*/0, /*notify=*/true);   // now, or after the load
//   zyn::ProcessLoadedInventoryGrants();                                   // once per in-game frame
//
// Main thread only.

#include <cstdint>

#include "engine/core/statics/Service.h"
#include "game/components/inventory/InventoryNodeRegistry.h"

namespace zyn {

class Instance;
class InventoryComponent;
struct ObjectData;

/// Grant states.
inline constexpr uint32_t kGrantNew = 0;
inline constexpr uint32_t kGrantWaiting = 1;
inline constexpr uint32_t kGrantLoaded = kInventoryNodeResolved;
/// Result codes told to a grant's listener.
inline constexpr uint32_t kGrantDone = 7;
inline constexpr uint32_t kGrantRefused = 8;

/// The action-graph inventory node that asked for a grant, told its result.
class InventoryGrantListener {
 public:
  virtual ~InventoryGrantListener() = default;
  /// The grant ended with the code (kGrantDone or kGrantRefused) and the last item born.
  virtual void OnGrantResult(uint32_t code, Instance* lastItem) = 0;
};

/// One grant; the registration is its entry in the pending list (resource id = the object id,
/// watched object = the listener, state = kGrantNew, kGrantWaiting or kGrantLoaded).
struct InventoryGrant {
  InventoryNodeRegistration registration;
  int32_t count = 1;
  InventoryComponent* inventory = nullptr;
  int32_t loadoutValue = 0;
  uint8_t restore = 0;  ///< the grant restores a saved slot
  int32_t savedWeaponValue = 0;
  uint8_t notify = 0;

  uint32_t ObjectId() const { return registration.resourceId; }
  InventoryGrantListener* Listener() const {
    return static_cast<InventoryGrantListener*>(const_cast<void*>(registration.watchedObject));
  }
};

/// How grants reach the object table and births. The engine's own is in force; tests replace
/// it with objects of their own.
class InventoryGrantObjects {
 public:
  virtual ~InventoryGrantObjects() = default;
  /// The object's data when it is resident, else null.
  virtual const ObjectData* LoadedObject(uint32_t objectId) = 0;
  /// One more use of a resident object (the default load request).
  virtual void HoldLoaded(uint32_t objectId) = 0;
  /// Requests the load; the resolve callback marks the pending grants of the id loaded
  /// (InventoryNodeRegistry::OnResolve). False when the object cannot be asked for (the object
  /// list has no name for the id): it would never load.
  virtual bool RequestLoad(uint32_t objectId) = 0;
  /// An instance of the object born attached to the owner; null when refused.
  virtual Instance* BirthAttached(Instance& owner, const ObjectData& object) = 0;
  /// The id of a named object; 0 when none.
  virtual uint32_t FindObjectIdByName(const char* name) = 0;
};

ServiceSlot<InventoryGrantObjects>& InventoryGrantObjectsSlot();
inline InventoryGrantObjects& GetInventoryGrantObjects() { return InventoryGrantObjectsSlot().Get(); }

/// Grants waiting or loaded, of every inventory.
uint32_t PendingInventoryGrantCount();
/// Every loaded pending grant, in order of arrival, births its items on its inventory and is
/// freed; waiting grants stay.
void ProcessLoadedInventoryGrants();
/// Frees the pending grants of an inventory (its reset).
void DropPendingInventoryGrants(const InventoryComponent& inventory);

}  // namespace zyn
