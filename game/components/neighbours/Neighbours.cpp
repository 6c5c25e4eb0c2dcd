// The slots of the neighbours above the gameplay components, each starting with its least
// default.
#include "engine/instance/componentcore/SavableComponent.h"
#include "game/components/neighbours/HudNeighbour.h"
#include "game/components/neighbours/InventoryGameServices.h"
#include "game/components/neighbours/InventoryNotices.h"
#include "game/components/neighbours/NetComponentNeighbour.h"
#include "game/components/neighbours/NetInventoryNeighbour.h"
#include "game/components/neighbours/NetWeaponNeighbour.h"
#include "game/components/neighbours/NetworkNeighbour.h"
#include "game/components/neighbours/NpcGroupNeighbour.h"
#include "game/components/neighbours/NpcSensesNeighbour.h"
#include "game/components/neighbours/PlayerNeighbour.h"
#include "game/components/neighbours/RenderNeighbour.h"
#include "game/components/neighbours/ShellNeighbour.h"
#include "game/components/neighbours/SoundNeighbour.h"
#include "game/components/neighbours/VisionNeighbour.h"
#include "game/components/neighbours/WeaponFireNeighbour.h"

namespace zyn {

// The statics are built on the first call, not at program start, so another file's static
// initialiser can call this safely whatever the link order. Later calls return the same slot. The
// functions below follow the same pattern.
ServiceSlot<ShellNeighbour>& ShellNeighbourSlot() {
  // Must stay above the slot, whose constructor takes it. Statics die in reverse order, so it also
  // outlives the slot.
  static LeastShellNeighbour least;
  static ServiceSlot<ShellNeighbour> slot(least);
  return slot;
}

ServiceSlot<PlayerNeighbour>& PlayerNeighbourSlot() {
  static LeastPlayerNeighbour least;
  static ServiceSlot<PlayerNeighbour> slot(least);
  return slot;
}

ServiceSlot<NetworkNeighbour>& NetworkNeighbourSlot() {
  static LeastNetworkNeighbour least;
  static ServiceSlot<NetworkNeighbour> slot(least);
  return slot;
}

ServiceSlot<WeaponFireNeighbour>& WeaponFireNeighbourSlot() {
  static LeastWeaponFireNeighbour least;
  static ServiceSlot<WeaponFireNeighbour> slot(least);
  return slot;
}

// The default's births return null, so callers must cope with no object.
ServiceSlot<HudNeighbour>& HudNeighbourSlot() {
  static LeastHudNeighbour least;
  static ServiceSlot<HudNeighbour> slot(least);
  return slot;
}

ServiceSlot<RenderNeighbour>& RenderNeighbourSlot() {
  static LeastRenderNeighbour least;
  static ServiceSlot<RenderNeighbour> slot(least);
  return slot;
}

ServiceSlot<SoundNeighbour>& SoundNeighbourSlot() {
  static LeastSoundNeighbour least;
  static ServiceSlot<SoundNeighbour> slot(least);
  return slot;
}

ServiceSlot<InventoryNotices>& InventoryNoticesSlot() {
  static LeastInventoryNotices least;
  static ServiceSlot<InventoryNotices> slot(least);
  return slot;
}

// The default still answers true for starting items, unlike its other yes-or-no answers.
ServiceSlot<InventoryGameServices>& InventoryGameServicesSlot() {
  static LeastInventoryGameServices least;
  static ServiceSlot<InventoryGameServices> slot(least);
  return slot;
}

// With the default, each lookup gives kMissing, so code that tests for kFound first skips its
// replicated work.
ServiceSlot<NetInventoryNeighbour>& NetInventoryNeighbourSlot() {
  static LeastNetInventoryNeighbour least;
  static ServiceSlot<NetInventoryNeighbour> slot(least);
  return slot;
}

ServiceSlot<NetWeaponNeighbour>& NetWeaponNeighbourSlot() {
  static LeastNetWeaponNeighbour least;
  static ServiceSlot<NetWeaponNeighbour> slot(least);
  return slot;
}

}  // namespace zyn

namespace zyn {

ServiceSlot<VisionNeighbour>& VisionNeighbourSlot() {
  static LeastVisionNeighbour least;
  static ServiceSlot<VisionNeighbour> slot(least);
  return slot;
}

ServiceSlot<NpcSensesNeighbour>& NpcSensesNeighbourSlot() {
  static LeastNpcSensesNeighbour least;
  static ServiceSlot<NpcSensesNeighbour> slot(least);
  return slot;
}

ServiceSlot<NpcGroupNeighbour>& NpcGroupNeighbourSlot() {
  static LeastNpcGroupNeighbour least;
  static ServiceSlot<NpcGroupNeighbour> slot(least);
  return slot;
}

// The default's create calls return id 0, which StoreNetObjectHandle below turns into handle 0.
ServiceSlot<NetComponentNeighbour>& NetComponentNeighbourSlot() {
  static LeastNetComponentNeighbour least;
  static ServiceSlot<NetComponentNeighbour> slot(least);
  return slot;
}

void StoreNetObjectHandle(ISavableComponent& component, uint32_t id) {
  constexpr uint32_t kObjectIdMask = 0x3FFFFF;
  // Tests the masked part, not the whole id: 0x00400000 is non-zero but has no bits under the
  // mask, so it is rejected, while 0x00400001 passes.
  if ((id & kObjectIdMask) == 0) {
    GetNetComponentNeighbour().SignalErrorCode(kNetErrorEmptyId);
    // Overwrites any earlier handle, so a failed creation can't leave the component pointing at a
    // previous object.
    component.netHandle = 0;
    return;
  }
  // Stores the id unmasked, because the bits above the low 22 are part of the handle: 0x00400001
  // stays 0x00400001, not 1.
  component.netHandle = id;
}

}  // namespace zyn
