/*
 * Carries three optional components through a save as one run of state, with no mark written here
 * of which were present.
 */
#include "game/shell/objectmodel/GameComponentStates.h"

#include "engine/instance/componentcore/GameFlagComponent.h"
#include "engine/instance/Instance.h"
#include "game/components/DynamicMarkupComponent.h"
#include "game/components/interact/LootComponent.h"

namespace zyn {

void SaveGameComponents(Instance& instance, StateWriter& writer) {
  if (instance.gameFlags != nullptr) instance.gameFlags->SaveState(writer);
  if (DynamicMarkupComponent* markup = FindDynamicMarkupComponent(&instance)) markup->SaveState(writer);
  if (LootComponent* loot = FindLootComponent(&instance)) loot->SaveState(writer);
}

// Needs the same set of components as at saving: had flags and loot been saved but only loot exist
// now, loot would start reading at the flags' state.
void LoadGameComponents(Instance& instance, StateReader& reader) {
  if (instance.gameFlags != nullptr) instance.gameFlags->LoadState(reader);
  if (DynamicMarkupComponent* markup = FindDynamicMarkupComponent(&instance)) markup->LoadState(reader);
  if (LootComponent* loot = FindLootComponent(&instance)) loot->LoadState(reader);
}

}  // namespace zyn
