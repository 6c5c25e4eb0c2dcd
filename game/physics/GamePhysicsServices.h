#pragma once
// Puts the game's physics answers in force for the layers below: the collide components'
// bodies, the collision entries' instances, the client's links to the instance components,
// the instances' entry into the physics world, the joints made by kind, the uber composites'
// joints and the models' markers. Once, at game start.

namespace zyn {

void InstallGamePhysicsServices();

}  // namespace zyn
