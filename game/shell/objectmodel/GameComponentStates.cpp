#include "game/shell/objectmodel/GameComponentStates.h"

#include "engine/instance/componentcore/GameFlagComponent.h"
#include "engine/instance/Instance.h"
#include "engine/instance/componentcore/SavableComponent.h"
#include "game/components/interact/LootComponent.h"

namespace zyn {

ServiceSlot<GameComponentStates>& GameComponentStatesSlot() {
  static LeastGameComponentStates least;
  static ServiceSlot<GameComponentStates> slot(least);
  return slot;
}

void SaveGameComponents(Instance& instance, StateWriter& writer) {
  GameComponentStates& states = GameComponentStatesSlot().Get();
  if (instance.gameFlags != nullptr) instance.gameFlags->SaveState(writer);
  if (ISavableComponent* markup = states.FindDynamicMarkup(instance)) markup->SaveState(writer);
  if (ISavableComponent* loot = FindLootComponent(&instance)) loot->SaveState(writer);
}

void LoadGameComponents(Instance& instance, StateReader& reader) {
  GameComponentStates& states = GameComponentStatesSlot().Get();
  if (instance.gameFlags != nullptr) instance.gameFlags->LoadState(reader);
  if (ISavableComponent* markup = states.FindDynamicMarkup(instance)) markup->LoadState(reader);
  if (ISavableComponent* loot = FindLootComponent(&instance)) loot->LoadState(reader);
}

}  // namespace zyn
