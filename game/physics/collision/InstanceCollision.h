#pragma once
// A newly born instance whose object has collision models gets its collide component before
// it enters the physics world, so its bodies and fixed shapes find their collision sets.
//
//   zyn::CreateInstanceCollision(instance);   // the birth's collision set-up
//   zyn::RemoveInstanceCollision(instance);   // the removal's

namespace zyn {

class CollideComponent;
class Instance;

/// The instance's new collide component, or null when its object has no collision models
/// (or the component could not be made).
CollideComponent* CreateInstanceCollision(Instance& instance);
/// The removal's collision step: the component prepared for removal, then removed (its
/// planner obstacle first); nothing without one.
void RemoveInstanceCollision(Instance& instance);

}  // namespace zyn
