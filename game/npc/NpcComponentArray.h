#pragma once
// Where NPC components live: NpcComponentArray, a sparse array of 100 components over the
// instance slots, whose used order is the order the frame update visits them. Birth makes a
// component from an object's NPC definition once the definition (and the placement record of
// kind 1046, when the placement has one) has been checked against the data that holds it; a
// refused definition makes no component and is logged. Instance messages reach the component
// through the default message routine NpcComponentRoutines installs.
//
//   InstallNpcComponentRoutines();                                    // start-up, once
//   NpcComponent* npc = CreateNpcComponentAtBirth(instance, definition); // object birth
//   RemoveNpcComponent(instance);                                      // instance removal

#include <cstdint>

#include "engine/instance/componentcore/SparseArray.h"
#include "game/npc/NpcComponent.h"

namespace zyn {
class Instance;
}

/// Capacity of NpcComponentArray.
inline constexpr uint32_t kNpcComponentCapacity = 100;
using NpcComponentStore = zyn::SparseArray<NpcComponent, kNpcComponentCapacity>;

/// The one array ("NpcComponentArray" once the start-up constructs it).
NpcComponentStore& NpcComponentArray();

/// The component made for the instance of {slot, ownerId} from checked data, initialised;
/// null while AI is suppressed, without data, without that instance, or when the array is full.
NpcComponent* CreateNpcComponent(uint32_t slot, uint32_t ownerId, const NpcData* npcData);
/// CreateNpcComponent for a placement whose record of kind 1046 has been checked (null: none).
NpcComponent* CreateNpcComponentWith(uint32_t slot, uint32_t ownerId, const NpcData* npcData,
                                     const NpcPlacementOverride* placement);
/// The birth step of an object whose data carries an NPC definition: checks the definition
/// against the object's section and the placement record against its unit's data, then
/// CreateNpcComponent; a refusal is logged and counted.
NpcComponent* CreateNpcComponentAtBirth(zyn::Instance& instance, const void* definition);
/// The placement record of kind 1046 the instance was born with, checked against the data of
/// the unit that placed it; null without one, and null with `why` naming the fault (never null
/// then) when refused.
const NpcPlacementOverride* CheckedNpcPlacement(const zyn::Instance& instance, const char** why);
/// Destroys the instance's component (nothing when it has none).
void RemoveNpcComponent(zyn::Instance& instance);
/// Hands an instance message to the component of {slot, ownerId}; nothing when it has none.
void DispatchNpcMessage(uint32_t slot, uint32_t ownerId, uint32_t messageId, const void* data);
/// The replication's word that the target of the NPC of {slot, ownerId} changed: its
/// OnTargetChanged; false when there is no such NPC.
bool NotifyNpcTargetChanged(uint32_t slot, uint32_t ownerId);
/// Installs the default message routine of NPC instances.
void InstallNpcComponentRoutines();

/// What the NPC births have done so far this run.
struct NpcBirthCounts {
  uint32_t made = 0;     ///< components made
  uint32_t refused = 0;  ///< definitions or placement records refused
  uint32_t movers = 0;   ///< movers made from a definition's tuning
  uint32_t moverless = 0;  ///< definitions asking for a mover where the navigation gave none
};
NpcBirthCounts& GetNpcBirthCounts();

/// The updater of NpcComponentArray: its update pass runs each NPC's update.
zyn::ComponentUpdater& NpcFrameUpdater();
/// Runs every NPC's update in the array's used order (its update pass, which the array's
/// updater answers); instances that despawn during the walk are queued for removal once it has
/// ended, so the walk never meets a freed component. Then the exit-area cache is swept. `array` is the array the frame finds under
/// the label "NpcComponentArray" (NpcComponentArray itself outside tests of the frame).
void UpdateAllNpcs(float dt, zyn::ComponentArrayBase* array);
inline void UpdateAllNpcs(float dt) { UpdateAllNpcs(dt, &NpcComponentArray()); }
