// The removal hook: what birth gave the instance for the game goes on removals that run the
// family's teardown, before the instance's own components.
#include "engine/instance/componentcore/GameFlagComponent.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "engine/instance/componentcore/UserDataComponent.h"
#include "engine/instance/Instance.h"
#include "game/components/families/GameInstanceSetup.h"
#include "game/components/neighbours/AnimNeighbour.h"
#include "game/components/neighbours/RenderNeighbour.h"

namespace zyn {

namespace {

void FreeGameInstanceData(Instance& instance) {
  GameInstanceData* data = FindGameInstanceData(instance);
  if (data == nullptr) return;
  instance.gameData = nullptr;
  GetRenderNeighbour().DestroySkinOverlay(data->skinOverlay);
  delete data;
}

// The family's state object is the first record of the user-data list.
void FreeFamilyStateObject(Instance& instance) {
  UserDataComponent* userData = instance.userData;
  if (userData == nullptr || userData->head == nullptr) return;
  InstanceUserData* first = userData->head;
  userData->head = first->next;
  delete first;
}

}  // namespace

void GameInstanceRemove(Instance* instance, void*) {
  if (instance == nullptr) return;
  const ObjectComponent* object = GetObjectComponent(instance);
  if (object == nullptr || (object->stateFlags & ObjectComponent::kBeingRemoved) == 0) return;
  GetAnimNeighbour().ReleaseAnimation(*instance);
  FreeGameInstanceData(*instance);
  FreeFamilyStateObject(*instance);
  DestroyGameFlagComponent(*instance);
}

}  // namespace zyn
