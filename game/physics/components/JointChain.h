#pragma once
// Joins the instances that carry a joint table into one hanging chain, in birth order: the
// first link's joint 0 holds it to the world, each later link's joint 0 holds it to the link
// born before it (each anchored where the link's definition says). Links joined already keep
// their joint, so it can run again as links are born: the benchmark does it at each birth of
// a jointed prop, and its chain swings and settles under the physics step.
//
//   uint32_t made = zyn::JoinJointedInstancesIntoChain();

#include <cstdint>

namespace zyn {

/// Makes the joints the chain still lacks; answers how many were made (a link whose joint
/// cannot be made is left out, and the next link joins the one before it).
uint32_t JoinJointedInstancesIntoChain();

}  // namespace zyn
