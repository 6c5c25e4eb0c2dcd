#pragma once
// Puts the game's physics answers in force for the layers below: the collide components'
// bodies, the collision entries' instances, the client's links to the instance components,
// the instances' entry into the physics world, the joints made by kind, the uber composites'
// joints, the models' markers and the physics world's part of an origin shift. Once, at
// game start.

namespace zyn {

void InstallGamePhysicsServices();

}  // namespace zyn
