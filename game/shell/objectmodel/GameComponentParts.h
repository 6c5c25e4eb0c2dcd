#pragma once
// The game's side of component creation from an instance's block: the components built so far
// (health, damage, flammable, portable, cloth, hard accessory, camera, and the gameplay components'
// sensible, spatial-awareness, stats, team, net-sync, consumable and capabilities) are created
// from their definitions, and removal destroys them (with the modifiable component) and the
// markups the world gave the instance. The steps of subsystems not built yet stay empty.
//
//   zyn::InstallGameComponentParts();            // InitInstanceSystem, through the instance steps
//   zyn::DestroyBlockComponents(*instance);      // the removal's component step

namespace zyn {

class Instance;

/// Installs the game's component parts, the modifiable-state host and the trait answers of
/// the damage services, for good.
void InstallGameComponentParts();
/// Destroys the components the parts create, each when the instance has it.
void DestroyBlockComponents(Instance& instance);

}  // namespace zyn
