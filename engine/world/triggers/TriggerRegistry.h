#pragma once
// The registries the per-frame trigger pass runs over: planes (512), volumes (512: further
// volumes are refused, as planes are), named volumes, and the activator instances with the
// samples the pass takes of them. Registration gives the owner the trigger query handler
// (query 98 answers 1). Removal swaps the last entry into the gap.
//
//   int32_t index = zyn::RegisterTriggerPlane(&plane);
//   zyn::RegisterTriggerActivator(crate);      // its collision proxy carries the flag
//   const char* region; uint32_t name;
//   if (zyn::FindRegionOfInstance(&name, hero)) ...

#include <cstdint>

#include "engine/core/math/Vector.h"
#include "engine/world/triggers/TriggerObjects.h"

namespace zyn {

class Instance;
class TriggerComponent;

inline constexpr uint32_t kTriggerPlaneCapacity = 512;
inline constexpr uint32_t kTriggerVolumeCapacity = 512;
/// The query a trigger owner answers with 1.
inline constexpr uint32_t kIsTriggerOwnerQuery = 98;

/// An activator and the sample the trigger pass takes of it.
struct TriggerActivator {
  Vector3 centre = {};
  Vector3 previousPoint = {};
  Vector3 currentPoint = {};
  float radius = 0.0f;
  Instance* instance = nullptr;
};

/// The plane's index (its old one when registered already); -1 when the registry is full.
int32_t RegisterTriggerPlane(TriggerPlane* plane);
/// Its former index, or the count when absent.
uint32_t UnregisterTriggerPlane(TriggerPlane* plane);
/// The volume's index (no duplicate check); -1 when the registry is full. A named volume
/// is also listed among the named volumes.
int32_t RegisterTriggerVolume(TriggerVolume* volume);
/// Its former index among the volumes, or the count when absent.
uint32_t UnregisterTriggerVolume(TriggerVolume* volume);

uint32_t GetTriggerPlaneCount();
TriggerPlane* GetTriggerPlane(uint32_t index);
uint32_t GetTriggerVolumeCount();
TriggerVolume* GetTriggerVolume(uint32_t index);
uint32_t GetNamedTriggerVolumeCount();

/// Appends an activator record for the instance; its trigger component (made when missing).
TriggerComponent* RegisterTriggerActivator(Instance& instance);
/// Removes the instance's record, keeping the others' order.
void UnregisterTriggerActivator(const Instance& instance);
uint32_t GetTriggerActivatorCount();
TriggerActivator& GetTriggerActivator(uint32_t index);

/// The name of the first named volume the instance is inside (entered or still in); false
/// when none.
bool FindRegionOfInstance(uint32_t* outName, Instance& instance);

/// The trigger owners' query handler: 1 for query 98, else the default dispatcher.
uintptr_t TriggerQueryHandler(Instance* instance, uint32_t queryId);

/// Empties every registry (the game's end, and tests).
void ClearTriggerRegistries();

}  // namespace zyn
