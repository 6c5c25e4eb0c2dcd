#pragma once
// Joins the instances that carry a joint table into one hanging chain, in birth order: the
// first link's joint 0 holds it to the world, each later link's joint 0 holds it to the link
// born before it (each anchored where the link's definition says). The benchmark level does
// this once its props are born, so its chain swings and settles under the physics step.
//
//   uint32_t made = zyn::JoinJointedInstancesIntoChain();

#include <cstdint>

namespace zyn {

/// Makes the chain's joints; answers how many were made (a link whose joint cannot be made is
/// left out, and the next link joins the one before it).
uint32_t JoinJointedInstancesIntoChain();

}  // namespace zyn
