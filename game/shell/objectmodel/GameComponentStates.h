#pragma once
// The game's part of an instance's saved state, written after the instance's own components:
// the game-flag component's state, then the dynamic-markup component's and the loot
// component's when the instance has them; loading reads them back in the same order.
// InitInstanceSystem installs the pair as the instance layer's extended state callbacks.
//
//   zyn::SetGameExtendedStateCallbacks(&zyn::SaveGameComponents, &zyn::LoadGameComponents);

namespace zyn {

class Instance;
class StateReader;
class StateWriter;

void SaveGameComponents(Instance& instance, StateWriter& writer);
void LoadGameComponents(Instance& instance, StateReader& reader);

}  // namespace zyn
