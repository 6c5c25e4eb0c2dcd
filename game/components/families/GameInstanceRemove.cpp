// The removal hook: what birth gave the instance for the game goes on removals that run the
// family's teardown, before the instance's own components.
#include "engine/instance/componentcore/GameFlagComponent.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "engine/instance/Instance.h"
#include "game/components/families/FamilyAnimPlayer.h"
#include "game/components/families/GameInstanceSetup.h"
#include "game/components/neighbours/RenderNeighbour.h"
#include "game/physics/FamilyState.h"

namespace zyn {

namespace {

void FreeGameInstanceData(Instance& instance) {
  GameInstanceData* data = FindGameInstanceData(instance);
  if (data == nullptr) return;
  instance.gameData = nullptr;
  GetRenderNeighbour().DestroySkinOverlay(data->skinOverlay);
  delete data;
}

// The family's state object is the first record of the user-data list; a first record of
// another kind (an uber object's, say) is left to its owner and to the instance's teardown.
void FreeFamilyStateObject(Instance& instance) {
  FamilyState* state = FindFamilyState(&instance);
  if (state == nullptr) return;
  instance.userData->head = state->next;
  delete state;
}

}  // namespace

void GameInstanceRemove(Instance* instance, void*) {
  if (instance == nullptr) return;
  const ObjectComponent* object = GetObjectComponent(instance);
  if (object == nullptr || (object->stateFlags & ObjectComponent::kBeingRemoved) == 0) return;
  GetFamilyAnimPlayer().ReleasePlayer(*instance);
  FreeGameInstanceData(*instance);
  FreeFamilyStateObject(*instance);
  DestroyGameFlagComponent(*instance);
}

}  // namespace zyn
