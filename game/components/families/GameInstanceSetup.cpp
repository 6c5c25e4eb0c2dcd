/*
 * Gives an instance its game-side parts at two points of its birth. The early hook makes the game
 * flags, the keyframe player and the model-change callback; the late one makes the game data and
 * skin overlay, frees the command timers and marks the object component. Flags, player, game data
 * and overlay are made only where absent, so existing ones survive. Each late set-up is counted
 * until TakeInstancesSetUp collects the total.
 */
#include "game/components/families/GameInstanceSetup.h"

#include "engine/instance/components/BallisticComponent.h"
#include "engine/instance/componentcore/GameFlagComponent.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "engine/instance/componentcore/MeshComponent.h"
#include "engine/instance/Instance.h"
#include "engine/instance/objects/ObjectSectionData.h"
#include "game/components/families/FamilyAnimPlayer.h"
#include "game/components/families/GameInstanceAnimSetup.h"
#include "game/components/neighbours/RenderNeighbour.h"
#include "game/physics/FamilyState.h"

namespace zyn {

namespace {

uint32_t g_instancesSetUp = 0;  // main thread only

// Where a birth's ballistic record starts its third vector, on every axis.
constexpr float kBallisticThird = 640.0f;
// The skin overlay type every instance's overlay is made as.
constexpr uint32_t kBirthOverlayType = 0;

// Without object data the flags read as 0, so the header bits tested below count as unset.
uint32_t HeaderFlags(const Instance& instance) {
  return instance.objectData != nullptr ? instance.objectData->headerFlags : 0;
}

// The keyframe player of an object without graph (or one that asks for it beside its graph):
// its layers by the animation flags, set up unless the object refuses, its default row playing.
void SetUpKeyframePlayer(Instance& instance) {
  const ObjectData* data = instance.objectData;
  if (data == nullptr || !WantsKeyframePlayer(data->hasAnimationGraph, data->animationFlags)) return;
  FamilyAnimPlayer& player = GetFamilyAnimPlayer();
  // An existing player is kept with whatever it is playing. A failed creation also ends here,
  // before layers are set up or an animation is started on a player that does not exist.
  if (player.HasPlayer(instance) || !player.CreatePlayer(instance, KeyframeLayerCount(data->animationFlags))) return;
  if ((data->headerFlags & kObjectNoLayerSetUp) == 0) player.SetUpLayers(instance, data->animationFlags);
  // An object that names no default animation starts on row 0.
  player.PlayAnim(instance, 0, data->defaultAnimation == kNoDefaultAnimation ? 0 : data->defaultAnimation);
}

void ModelChanged(Instance* owner, const ObjectModel* oldModel, const ObjectModel* newModel, void*) {
  if (owner != nullptr) OnMeshAnimDataChanged(*owner, oldModel, newModel);
}

}  // namespace

// The instance holds this pointer untyped, so the cast is valid only while nothing but a
// GameInstanceData is stored there, as InstanceSetupHookLate does.
GameInstanceData* FindGameInstanceData(const Instance& instance) {
  return static_cast<GameInstanceData*>(instance.gameData);
}

void InstanceSetupHookEarly(Instance& instance) {
  if (instance.gameFlags == nullptr) CreateGameFlagComponent(instance);
  SetUpKeyframePlayer(instance);
  if (MeshComponent* mesh = MeshComponent::Of(&instance)) {
    mesh->modelChanged = &ModelChanged;
    mesh->modelChangedUserData = nullptr;
  }
}

// Compares animation set ids and not the models themselves: a swap between two models with the
// same set leaves the first layer as it is. Objects that refuse layer set-up at birth are left out
// here as well.
void OnMeshAnimDataChanged(Instance& instance, const ObjectModel* oldModel, const ObjectModel* newModel) {
  if ((HeaderFlags(instance) & kObjectNoLayerSetUp) != 0) return;
  FamilyAnimPlayer& player = GetFamilyAnimPlayer();
  if (player.ModelAnimSetId(instance, oldModel) == player.ModelAnimSetId(instance, newModel)) return;
  player.RetargetFirstLayer(instance, newModel);
}

// The defaults go in only when both handlers are missing; a component that has even one keeps what
// it has.
void RouteObjectMessagesToComponents(Instance& instance) {
  ObjectComponent* object = GetObjectComponent(&instance);
  if (object != nullptr && object->handlers.message == nullptr && object->handlers.query == nullptr)
    object->InstallDefaultHandlers();
}

// Without an overlay the call does nothing, which is the normal case for objects whose data does
// not ask for one at birth.
void SetSkinOverlayChannel(GameInstanceData& data, uint32_t channel, int32_t slot, float value) {
  if (data.skinOverlay != nullptr) GetRenderNeighbour().SetSkinOverlayChannel(*data.skinOverlay, channel, slot, value);
}

ObjectComponent* InstanceSetupHookLate(Instance& instance) {
  if (auto* flight = static_cast<BallisticComponent*>(instance.ballistic))
    flight->third = {kBallisticThird, kBallisticThird, kBallisticThird, 0.0f};
  // The instance owns this allocation until GameInstanceRemove clears the pointer and deletes it.
  // It has to exist before the overlay step below, which stores its result in it.
  if (instance.gameData == nullptr) instance.gameData = new GameInstanceData();
  GameInstanceData& gameData = *FindGameInstanceData(instance);
  const ObjectData* data = instance.objectData;
  if (data != nullptr && data->skinOverlay && gameData.skinOverlay == nullptr)
    gameData.skinOverlay = GetRenderNeighbour().CreateSkinOverlay(instance, kBirthOverlayType, data->skinOverlayColour);
  if (FamilyState* state = FindFamilyState(&instance)) {
    // Marks every command timer as unused, so that no slot starts out looking taken.
    for (FamilyCommandTimer& timer : state->commandTimers) timer.index = FamilyCommandTimer::kFree;
  }
  if ((HeaderFlags(instance) & kObjectSetsGameFlag8) != 0 && instance.gameFlags != nullptr)
    instance.gameFlags->gameFlags |= kGameFlag8;
  // The NPC's component was made before the family's handlers replaced the birth's default
  // ones; family 0 leaves none, and without them its state requests would never reach it.
  if ((instance.flags & Instance::kNpcFlag) != 0) RouteObjectMessagesToComponents(instance);
  ObjectComponent* object = GetObjectComponent(&instance);
  if (object != nullptr) object->stateFlags |= ObjectComponent::kRunsOnRemove;
  ++g_instancesSetUp;
  return object;
}

void GameInstanceBirthStart(Instance* instance, void*) {
  if (instance != nullptr) InstanceSetupHookEarly(*instance);
}

void GameInstanceBirthEnd(Instance* instance, void*) {
  if (instance != nullptr) InstanceSetupHookLate(*instance);
}

// Reads the count and resets it, so each birth is reported once: after three births the first call
// answers 3 and an immediate second call 0. The two steps are not atomic, which is why the counter
// belongs to the main thread.
uint32_t TakeInstancesSetUp() {
  const uint32_t count = g_instancesSetUp;
  g_instancesSetUp = 0;
  return count;
}

}  // namespace zyn
