#include "engine/scene/cells/SceneBspTraversal.h"

#include <algorithm>
#include <cmath>

namespace zyn {

namespace {

using Params = SceneCellContainer::TraverseParams;
using Receiver = SceneCellContainer::Receiver;

/// Leaf values of bin queries: -1 is bin 0, other negative values carry the bin in their
/// low 31 bits.
constexpr int32_t kBinZeroLeaf = -1;
constexpr uint32_t kBinIndexMask = 0x7FFFFFFFu;

struct Sides {
  bool back;
  bool front;
};

float Distance(const SceneBspNode& node, const Vector4& p) {
  return node.normal[0] * p.x + node.normal[1] * p.y + node.normal[2] * p.z - node.d;
}

/// The sides a volume of reach r at plane distance d touches, with the nearest-distance
/// update of a sphere or box.
Sides SidesOfReach(float d, float r, Params& params) {
  const float away = std::fabs(d) - params.boundingRadius;
  if (d <= -r) {
    params.nearest = std::min(params.nearest, std::max(away, 0.0f));
    return {true, false};
  }
  if (d >= r) {
    params.nearest = std::min(params.nearest, std::max(away, 0.0f));
    return {false, true};
  }
  params.nearest = std::min(params.nearest, std::fabs(away));
  return {true, true};
}

Sides SphereSides(const SceneBspNode& node, Params& params) {
  return SidesOfReach(Distance(node, params.points[0]), params.radii[0], params);
}

Sides BoxSides(const SceneBspNode& node, Params& params) {
  const OrientedBox& box = params.box;
  float extent = 0.0f;
  for (const Vector4& axis : box.axes) {
    extent += std::fabs(node.normal[0] * axis.x + node.normal[1] * axis.y + node.normal[2] * axis.z);
  }
  return SidesOfReach(Distance(node, box.centre), extent, params);
}

Sides SegmentSides(const SceneBspNode& node, Params& params) {
  const float d0 = Distance(node, params.points[0]), d1 = Distance(node, params.points[1]);
  const float r0 = params.radii[0], r1 = params.radii[1];
  return {d0 < r0 || d1 < r1, !(d0 <= -r0 && d1 <= -r1)};
}

/// The walk, depth first with the back side before the front. Pending sides wait on a
/// fixed stack: each level adds at most one, and checked trees are at most kMaxBspDepth deep.
template <Sides (*SidesOf)(const SceneBspNode&, Params&)>
bool Walk(const SceneBspNode* nodes, uint32_t count, Params& params, Receiver& receiver) {
  if (count == 0) return false;
  struct Side {
    int32_t child;
    int32_t value;
  };
  Side pending[kMaxBspDepth + 2];
  uint32_t top = 0;
  bool outside = false;
  int32_t at = 0;
  for (;;) {
    const SceneBspNode& node = nodes[at];
    const Sides sides = SidesOf(node, params);
    if (sides.front) pending[top++] = {node.front, node.frontValue};
    if (sides.back) pending[top++] = {node.back, node.backValue};
    at = -1;
    while (at < 0 && top != 0) {
      const Side side = pending[--top];
      if (side.child == SceneBspNode::kNoChild) {
        DeliverBspLeaf(params, receiver, side.value, &outside);
      } else if (side.value == SceneBspNode::kOutside && !params.collectBins) {
        outside = true;
      } else if (top <= kMaxBspDepth && static_cast<uint32_t>(side.child) < count) {
        at = side.child;
      }
    }
    if (at < 0) return outside;
  }
}

}  // namespace

void DeliverBspLeaf(const Params& params, Receiver& receiver, int32_t value, bool* reachedOutside) {
  if (!params.collectBins) {
    if (value >= 0) {
      receiver.VisitCell(static_cast<uint32_t>(value));
    } else {
      *reachedOutside = true;
    }
    return;
  }
  if (value == kBinZeroLeaf) {
    if (receiver.VisitBin(0)) *reachedOutside = true;
  } else if (value < 0) {
    receiver.VisitBin(static_cast<uint32_t>(value) & kBinIndexMask);
  } else {
    receiver.VisitCell(static_cast<uint32_t>(value));
  }
}

bool TraverseBspSphere(const SceneBspNode* nodes, uint32_t count, Params& params, Receiver& receiver) {
  return Walk<SphereSides>(nodes, count, params, receiver);
}

bool TraverseBspBox(const SceneBspNode* nodes, uint32_t count, Params& params, Receiver& receiver) {
  return Walk<BoxSides>(nodes, count, params, receiver);
}

bool TraverseBspSegment(const SceneBspNode* nodes, uint32_t count, Params& params, Receiver& receiver) {
  return Walk<SegmentSides>(nodes, count, params, receiver);
}

int32_t SceneBspLookup(const SceneBspNode* nodes, uint32_t count, const Vector4& point) {
  uint32_t at = 0;
  // A checked tree is walked within its node count; the bound holds against any other.
  for (uint32_t steps = 0; steps < count && at < count; ++steps) {
    const SceneBspNode& node = nodes[at];
    const bool front = Distance(node, point) > 0.0f;
    const int32_t child = front ? node.front : node.back;
    const int32_t value = front ? node.frontValue : node.backValue;
    if (child == SceneBspNode::kNoChild) return value >= 0 ? value : -1;
    if (value == SceneBspNode::kOutside) return -1;
    at = static_cast<uint32_t>(child);
  }
  return -1;
}

}  // namespace zyn
