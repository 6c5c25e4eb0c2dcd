#pragma once
// The navigation obstacle an object of families 6 and 50 offers when its object data asks:
// made through its collide component at birth, released at teardown.
//
//   zyn::SetFamilyObstacle(*prop, true);    // birth
//   zyn::SetFamilyObstacle(*prop, false);   // teardown

namespace zyn {

class Instance;

/// Makes (or releases) the instance's navigation obstacle; nothing without a collide component.
void SetFamilyObstacle(Instance& instance, bool make);

}  // namespace zyn
