#pragma once
// A 3D mover's entry in its space's proximity grid: where it is, how fast it goes, its body
// and spacing radii and push gains, and the flag word and mask of the neighbour filter. The
// grid keeps, for each node, the nodes whose boxes (position +- proximity radius) overlap its
// own; the filtered neighbours are those whose flag word shares a bit with this node's mask.
//
//   bfx::ProximityNode* node = bfx::ProximityNode::Create(grid, position, velocity, tune, mover);
//   node->MoveTo(position);
//   node->CollectNeighbours(&near);

#include <cstdint>

#include "bfx/runtime/containers/Array.h"
#include "bfx/runtime/geometry/Vec3.h"
#include "bfx/runtime/memory/MemoryObject.h"

namespace bfx {

class Mover3DImpl;
class NBody;
class NBodySet;
struct Mover3DTune;

class ProximityNode final : public MemoryObject {
 public:
  /// A node registered with the grid (proximity radius max(10 U, 10 x body radius)).
  ProximityNode(NBodySet* grid, const Vec3& position, const Vec3& velocity, const Mover3DTune& tune, Mover3DImpl* owner);
  /// Leaves the grid.
  ~ProximityNode();
  ProximityNode(const ProximityNode&) = delete;
  ProximityNode& operator=(const ProximityNode&) = delete;

  /// Stores the position and moves the grid box.
  void MoveTo(const Vec3& at);
  /// Appends the filtered neighbours.
  void CollectNeighbours(Array<ProximityNode*>* out) const;
  /// Body radius plus both margins.
  float FullRadius() const { return bodyRadius + outerMargin + innerMargin; }

  Vec3 position;
  Vec3 velocity;
  float weight = 1.0f;
  float bodyRadius;
  float outerMargin;
  float innerMargin;
  float basePush;
  float outerPushGain;
  float innerPushGain;
  float bulk;
  uint32_t flags;
  uint32_t mask;
  float proximityRadius;
  Mover3DImpl* owner;

 private:
  NBodySet* grid_;
  NBody* entry_;
};

}  // namespace bfx
