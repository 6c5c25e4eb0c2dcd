#pragma once
// The game's part of an instance's saved state, written after the instance's own components:
// the game-flag component's state, then the dynamic-markup component's and the loot
// component's when the instance has them; loading reads them back in the same order.
// InitInstanceSystem installs the pair as the instance layer's extended state callbacks.
//
//   zyn::SetGameExtendedStateCallbacks(&zyn::SaveGameComponents, &zyn::LoadGameComponents);

#include "engine/core/statics/Service.h"

namespace zyn {

class Instance;
class ISavableComponent;
class StateReader;
class StateWriter;

/// The saved states of the gameplay components not built yet. The dynamic-markup table keeps
/// no saved state, so the least part finds none.
class GameComponentStates {
 public:
  virtual ~GameComponentStates() = default;
  /// The instance's component, or null when it has none.
  virtual ISavableComponent* FindDynamicMarkup(Instance& instance) = 0;
};

class LeastGameComponentStates final : public GameComponentStates {
 public:
  ISavableComponent* FindDynamicMarkup(Instance&) override { return nullptr; }
};

ServiceSlot<GameComponentStates>& GameComponentStatesSlot();

void SaveGameComponents(Instance& instance, StateWriter& writer);
void LoadGameComponents(Instance& instance, StateReader& reader);

}  // namespace zyn
