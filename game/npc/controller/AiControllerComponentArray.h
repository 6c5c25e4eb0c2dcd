#pragma once
// Where AI controllers live: AiControllerComponentArray, a sparse array of 100 controllers over
// the instance slots, whose used order is the order the planning pass visits them. Birth makes
// a controller (offline or as host, before the instance's NPC component) from the object's
// checked definition, with the placement's settings when its record of kind 1046 names some;
// removal destroys it before the NPC component. The array's update pass gives each controller
// the NPC of its instance; its second pass runs the planning step.
//
//   InstallAiControllerRoutines();                                   // start-up, once
//   CreateAiControllerComponentAtBirth(instance, definition);        // object birth
//   RemoveAiControllerComponent(instance);                           // instance removal

#include <cstdint>

#include "engine/instance/componentcore/SparseArray.h"
#include "game/npc/controller/AiControllerComponent.h"

namespace zyn {
class Instance;
class ScriptObject;
}

/// Capacity of AiControllerComponentArray.
inline constexpr uint32_t kAiControllerCapacity = 100;
using AiControllerStore = zyn::SparseArray<AiControllerComponent, kAiControllerCapacity>;

/// The one array ("AiControllerComponentArray" once the start-up constructs it).
AiControllerStore& AiControllerComponentArray();

/// The controller made and initialised for {slot, ownerId}; null while AI is suppressed,
/// without a definition or that instance, when the array is full or the slot taken.
/// `placementSettings` (null: none) replaces the definition's settings.
AiControllerComponent* CreateAiControllerComponent(uint32_t slot, uint32_t ownerId, const AiControllerData* data,
                                                   const GoapSettings* placementSettings = nullptr);
/// The birth step: the definition was checked when its object loaded; the placement's record
/// is checked against its unit's data (refused: logged, the definition's settings used).
AiControllerComponent* CreateAiControllerComponentAtBirth(zyn::Instance& instance, const void* definition);
/// Destroys the instance's controller (nothing when it has none).
void RemoveAiControllerComponent(zyn::Instance& instance);
/// The controller of the instance, or null.
AiControllerComponent* GetInstanceAiController(const zyn::Instance* instance);
/// The controller whose "goapaibase" script object is `object`, or null.
AiControllerComponent* AiControllerOfScriptObject(const zyn::ScriptObject* object);
/// Hands an instance message to the controller of {slot, ownerId}; nothing when it has none.
void DispatchAiControllerMessage(uint32_t slot, uint32_t ownerId, uint32_t messageId, uint32_t dataWord);
/// Gives every controller the NPC component of its instance (null when it has none).
void RefreshAiControllerNpcs();
/// Installs the controllers' message routine and the load check of their definition.
void InstallAiControllerRoutines();
