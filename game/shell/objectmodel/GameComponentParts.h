#pragma once
// The game's side of component creation from an instance's block: the components built so far
// (health, damage, flammable, portable, cloth, hard accessory) are created from their
// definitions, and removal destroys them with the markups the world gave the instance.
// The steps of subsystems not built yet stay empty.
//
//   zyn::InstallGameComponentParts();            // InitInstanceSystem, through the instance steps
//   zyn::DestroyBlockComponents(*instance);      // the removal's component step

namespace zyn {

class Instance;

/// Installs the game's component parts for good.
void InstallGameComponentParts();
/// Destroys the components the parts create, each when the instance has it.
void DestroyBlockComponents(Instance& instance);

}  // namespace zyn
