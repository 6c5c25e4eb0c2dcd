/*
 * Keeps a mover's box in the proximity grid for the lifetime of the node: the constructor adds it,
 * MoveTo shifts it and the destructor removes it, so the grid must outlive the node.
 */
#include "bfx/mover/mover3d/ProximityNode.h"

#include "bfx/mover/mover3d/Mover3DTune.h"
#include "bfx/runtime/geometry/Box.h"
#include "bfx/runtime/geometry/Scalars.h"
#include "bfx/runtime/nbody/NBodySet.h"
#include "bfx/runtime/system/SystemContext.h"

namespace bfx {
namespace {

// A body radius of 3 U reaches 30 U, while one of 0.5 U still reaches 10 U.
constexpr float kReachInBodies = 10.0f;

Box BoxAround(const Vec3& at, float radius) {
  const Vec3 r{radius, radius, radius};
  return {at - r, at + r};
}

}  // namespace

ProximityNode::ProximityNode(NBodySet* grid, const Vec3& at, const Vec3& moving, const Mover3DTune& tune,
                             Mover3DImpl* mover)
    : position(at), velocity(moving), bodyRadius(tune.bodyRadius), outerMargin(tune.outerMargin),
      innerMargin(tune.innerMargin), basePush(tune.basePush), outerPushGain(tune.outerPushGain),
      innerPushGain(tune.innerPushGain), bulk(tune.bulk), flags(tune.nodeFlags), mask(tune.nodeMask),
      proximityRadius(MaxFloat(kReachInBodies * GetWorldScale(), kReachInBodies * tune.bodyRadius)), owner(mover),
      grid_(grid), entry_(grid->Add(BoxAround(at, proximityRadius), this)) {}

ProximityNode::~ProximityNode() { grid_->Remove(entry_); }

// Writing `position` directly would leave the grid box behind.
void ProximityNode::MoveTo(const Vec3& at) {
  position = at;
  grid_->Move(entry_, BoxAround(at, proximityRadius));
}

// The filter is one-sided: this node may list another that does not list it. `out` is not cleared
// first.
void ProximityNode::CollectNeighbours(Array<ProximityNode*>* out) const {
  for (const NBody* other : entry_->pairs) {
    auto* node = static_cast<ProximityNode*>(other->user);
    if ((node->flags & mask) != 0) out->Push(node);
  }
}

}  // namespace bfx
