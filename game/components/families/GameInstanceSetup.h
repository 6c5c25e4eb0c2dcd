#pragma once
// The game's part of every birth, run by the object registry's hooks around the family's Init:
// the start gives the instance its game-flag component when it has none and, when its object
// runs no animation graph (or asks for the player beside one), the keyframe player with its
// standard layers and default animation, and follows the mesh's model changes; the end sets the
// ballistic record's third vector, gives the instance its GameInstanceData (with the skin
// overlay the object asks for), frees the family state's delayed commands, sets game flag 0x8
// when the object asks, gives an NPC whose family left it no handlers the component
// dispatchers, and marks the object initialised (object-component flag 0x8). The removal hook
// frees what the end made, on removals that run the family's teardown (flag 0x10).
//
//   registry.preBirthHook = &zyn::GameInstanceBirthStart;    // RegisterObjectFamilies
//   registry.postBirthHook = &zyn::GameInstanceBirthEnd;
//   registry.removalHook = &zyn::GameInstanceRemove;
//   zyn::RouteObjectMessagesToComponents(*bow);              // a placed weapon taken into a hand

#include <cstdint>

#include "engine/instance/componentcore/SavableComponent.h"

namespace zyn {

class Instance;
class ObjectComponent;
class SkinOverlay;
struct ObjectModel;

/// The game's record of an instance (held at Instance::gameData); nothing of it is saved or
/// replicated.
class GameInstanceData final : public ISavableComponent {
 public:
  SkinOverlay* skinOverlay = nullptr;  ///< null when the object asks for none
};

/// Object data flags: set game flag 0x8 at birth; no keyframe-layer set-up and no following
/// of model changes.
inline constexpr uint32_t kObjectSetsGameFlag8 = 0x800000;
inline constexpr uint32_t kObjectNoLayerSetUp = 0x10000000;
inline constexpr uint32_t kGameFlag8 = 0x8;

/// The instance's GameInstanceData, or null.
GameInstanceData* FindGameInstanceData(const Instance& instance);

/// The first hook.
void InstanceSetupHookEarly(Instance& instance);
/// The second hook; returns the object component (null when the instance has none).
ObjectComponent* InstanceSetupHookLate(Instance& instance);
/// The mesh's model-change callback: unless the object refuses, a change of animation set
/// gives the keyframe player's first layer the new model's set and skeleton.
void OnMeshAnimDataChanged(Instance& instance, const ObjectModel* oldModel, const ObjectModel* newModel);
/// An instance without a family of its own (whose family gave it neither a message nor a
/// query handler: family 0 gives none) takes the component dispatchers, as a section object
/// has them, so that its messages and queries reach its components (a weapon's use, show and
/// hide; an NPC's state requests, deaths and deactivations). A family's own handlers are kept.
void RouteObjectMessagesToComponents(Instance& instance);
/// Sets one value of the overlay's channel at `slot` (every slot 0 to 10 for -1); nothing
/// without an overlay.
void SetSkinOverlayChannel(GameInstanceData& data, uint32_t channel, int32_t slot, float value);

/// The hooks as the object registry calls them (instance, frame timing record).
void GameInstanceBirthStart(Instance* instance, void* frameTiming);
void GameInstanceBirthEnd(Instance* instance, void* frameTiming);
void GameInstanceRemove(Instance* instance, void* frameTiming);

/// Instances set up by GameInstanceBirthEnd since the count was last taken.
uint32_t TakeInstancesSetUp();

}  // namespace zyn
