// The cross-graph's search: from the nodes on the start area's edges (and the links leaving
// it) to any node on the goal area's edges (or a link arriving into it), costs by the
// distance between node points, then the areas the chain of nodes crossed.
#include <new>

#include "bfx/planner/crossgraph/XGraphImpl.h"
#include "bfx/planner/links/HalfLink.h"
#include "bfx/planner/mesh/MeshLayout.h"
#include "bfx/planner/paths/AreaHandlePath.h"
#include "bfx/planner/search/AreaFilter.h"
#include "bfx/planner/search/AreaOpenList.h"
#include "bfx/runtime/memory/MemoryCategory.h"

namespace bfx {
namespace {

/// The stamp after the last that fits wraps the stamps back to 1.
constexpr uint32_t kLastStamp = 0xFFFFFu;
/// The heuristic's share of the straight-line distance to the goal.
constexpr float kHeuristicShare = 0.999f;
/// The longest chain of nodes followed back to the start.
constexpr int32_t kLongestChain = 100000;

bool IsRestrictedAndMasked(const XNode& node, const AreaFilter& filter) {
  return (node.flags & xgraph::kRestricted) != 0 && MaskTestPasses(node.ownerMask, filter);
}

// The flag is set only between the two MarkGoals calls in FindPath, so the answer depends on the
// request being served.
bool IsGoal(const XNode& node) { return (node.flags & xgraph::kGoalNode) != 0; }

/// The area `node` shares with `parent`, or null.
Area* SharedArea(const XNode& node, const XNode& parent) {
  // Two nodes on the same edge share both areas; areaA of `node` is tested first and wins then.
  if (node.areaA == parent.areaA || node.areaA == parent.areaB) return node.areaA;
  if (node.areaB == parent.areaA || node.areaB == parent.areaB) return node.areaB;
  return nullptr;
}

}  // namespace

struct XGraphImpl::Search {
  Vec3 start;
  Vec3 goal;
  Area* startArea;
  AreaFilter filter;
  uint32_t stamp;
  uint32_t limit;
  OpenList<XNode> open{kCategoryCrossGraph};
};

// A stamp has 20 bits in the node, so after 0xFFFFF the count restarts at 1. All nodes are cleared
// to 0 first; otherwise a node last touched long ago could carry the new number and pass for one
// reached in this search.
uint32_t XGraphImpl::NextSearchCounter() {
  if (searchCounter_ == kLastStamp) {
    ForEachNode([](XNode& node) { node.SetStamp(0); });
    searchCounter_ = 1;
  } else {
    ++searchCounter_;
  }
  return searchCounter_;
}

// The marks live on the graph's own nodes, so a call with `on` true must be followed by one with
// false for the same area.
void XGraphImpl::MarkGoals(Area* goalArea, bool on) {
  const auto mark = [on](XNode& node) {
    node.flags = on ? node.flags | xgraph::kGoalNode : node.flags & ~xgraph::kGoalNode;
  };
  for (uint32_t i = 0; i < goalArea->EdgeCount(); ++i) {
    const uint32_t word = goalArea->Edges()[i].cost;
    if (goalArea->Edges()[i].neighbour == nullptr || !xgraph::HasNodes(word)) continue;
    // The cost word numbers the nodes in a run: 0x2B000028 has the nodes-made bit, a count of 3
    // and first node 40, so nodes 40, 41 and 42 are marked.
    for (uint32_t j = 0; j < xgraph::NodeCount(word); ++j) {
      if (XNode* node = GetNode(static_cast<int32_t>(xgraph::FirstNode(word) + j))) mark(*node);
    }
  }
  // A link arriving into the goal area starts on the area at its other end.
  for (HalfLink* half = goalArea->halfLinks; half != nullptr; half = half->next) {
    HalfLink* arriving = half->twin;
    if (arriving == nullptr || arriving->crossRecord == nullptr || !arriving->IsUsable()) continue;
    mark(static_cast<XLinkRecord*>(arriving->crossRecord)->end->node);
  }
}

// Puts the first nodes into the open list, with their distance from the start point as cost and no
// parent; ChainToPath stops at that null parent. `seeding` is separate from the search's own
// filter so that RunSearch can relax it for this step alone.
void XGraphImpl::Seed(Search& search, const AreaFilter& seeding, bool* pushed) {
  Area& area = *search.startArea;
  const auto seed = [&](XNode& node, uint32_t cost) {
    node.SetStamp(search.stamp);
    node.bestCost = cost;
    node.parent = nullptr;
    search.open.Push(&node, cost);
    *pushed = true;
  };
  for (uint32_t i = 0; i < area.EdgeCount(); ++i) {
    const uint32_t word = area.Edges()[i].cost;
    if (area.Edges()[i].neighbour == nullptr || !xgraph::HasNodes(word)) continue;
    for (uint32_t j = 0; j < xgraph::NodeCount(word); ++j) {
      XNode* node = GetNode(static_cast<int32_t>(xgraph::FirstNode(word) + j));
      if (node == nullptr || IsRestrictedAndMasked(*node, seeding)) continue;
      const Vec3 at = NodePoint(*node);
      float distance = Vec3Length(at - search.start);
      // A goal node's cost includes the last leg to the goal point, as in Offer, so that goals
      // reached directly and through other nodes compare on whole lengths.
      if (IsGoal(*node)) distance += Vec3Length(search.goal - at);
      seed(*node, SaturatingCost(scale_ * distance));
    }
  }
  // Link kinds are not tested here; Expand tests them on the link's arcs.
  for (HalfLink* half = area.halfLinks; half != nullptr; half = half->next) {
    if (half->crossRecord == nullptr) continue;
    XNode& node = static_cast<XLinkRecord*>(half->crossRecord)->start->node;
    seed(node, SaturatingCost(scale_ * Vec3Length(NodePoint(node) - search.start)));
  }
}

// Reaches `to` through `from` if that is within the limit and better than what this search knows.
// With 500 at `from`, a step of 200 and a scaled distance of 1000 to the goal, a node that is no
// goal gets cost 700 and a priority of about 1699. The limit is tested against the cost alone,
// without the heuristic, and a cost equal to it still passes.
void XGraphImpl::Offer(Search& search, XNode* from, XNode* to, uint32_t step) {
  const Vec3 at = NodePoint(*to);
  const float toGoal = Vec3Length(search.goal - at);
  uint32_t d = SaturatingAdd(from->bestCost, step);
  if (IsGoal(*to)) d = SaturatingAdd(d, SaturatingCost(toGoal * scale_));
  if (d > search.limit) return;
  const uint32_t priority = SaturatingAdd(d, SaturatingCost(kHeuristicShare * toGoal * scale_));
  // Another stamp means the cost and parent are left from an earlier search, so they are
  // overwritten without being compared.
  if (to->Stamp() != (search.stamp & xgraph::kStampMask)) {
    to->SetStamp(search.stamp);
    to->bestCost = d;
    to->parent = from;
    search.open.Push(to, priority);
  } else if (d < to->bestCost) {
    to->bestCost = d;
    to->parent = from;
    search.open.Change(to, priority);
  }
}

void XGraphImpl::Expand(Search& search, XNode* node) {
  // A node the request may not be in lets it out over other such nodes.
  const bool allowRestricted = IsRestrictedAndMasked(*node, search.filter);
  for (uint32_t a = 0; a < node->ArcCount(); ++a) {
    const XArc& arc = node->Arcs()[a];
    XNode* to = arc.target.node;
    if (to == nullptr || (!allowRestricted && IsRestrictedAndMasked(*to, search.filter))) continue;
    uint32_t step = arc.cost & xgraph::kArcCostMask;
    // The factor applies to nodes whose owners pass the mask test but which are not restricted:
    // cost 300 with factor 3 becomes 900. The largest product, 0xFFFFF times 15, still fits in 32
    // bits.
    if (MaskTestPasses(to->ownerMask, search.filter) && (to->flags & xgraph::kRestricted) == 0) {
      step *= (arc.cost >> xgraph::kArcFactorShift) & xgraph::kArcFactorMask;
    }
    Offer(search, node, to, step);
  }
  for (XLinkArc* arc = node->linkArcs; arc != nullptr; arc = arc->next) {
    XNode* to = arc->to;
    if ((!allowRestricted && IsRestrictedAndMasked(*to, search.filter)) ||
        (arc->record->kinds & search.filter.linkKinds) == 0) {
      continue;
    }
    Offer(search, node, to, arc->cost);
  }
}

// Returns the first goal node popped, or null once the open list runs dry.
XNode* XGraphImpl::RunSearch(Search& search) {
  bool pushed = false;
  Seed(search, search.filter, &pushed);
  // When the start area is itself restricted for the request, its nodes may all have been refused.
  // Only the seeding filter loses its block mask; Expand goes on with the request's own filter.
  if (!pushed && IsRestrictedFor(*search.startArea, search.filter)) {
    AreaFilter open = search.filter;
    open.blockMask = 0;
    Seed(search, open, &pushed);
  }
  while (!search.open.IsEmpty()) {
    XNode* node = search.open.Pop();
    if (IsGoal(*node)) return node;
    Expand(search, node);
  }
  return nullptr;
}

// Walks the parents from the goal back, collecting the area each pair of nodes shares, then
// reverses the list. With start A and goal C, a node on B and C whose parent lies on A and B gives
// C, B; A is appended and the result is A, B, C.
Path* XGraphImpl::ChainToPath(XNode* reached, Area* startArea, Area* goalArea) const {
  AreaList areas(kCategoryPaths);
  areas.Push(goalArea);
  bool startReached = false;
  XNode* node = reached;
  for (int32_t step = 0; step < kLongestChain && node != nullptr && node->parent != nullptr && !startReached; ++step) {
    Area* shared = SharedArea(*node, *node->parent);
    // Several steps inside one area add it once, and a pair without a common area adds nothing.
    if (shared != nullptr && shared != areas[areas.Count() - 1]) {
      areas.Push(shared);
      startReached = shared == startArea;
    }
    node = node->parent;
  }
  if (areas[areas.Count() - 1] != startArea) areas.Push(startArea);
  for (int32_t i = 0, j = areas.Count() - 1; i < j; ++i, --j) {
    Area* kept = areas[i];
    areas[i] = areas[j];
    areas[j] = kept;
  }
  Path* path = new (kCategoryPaths) Path(areas);
  areas.ClearAndFree();
  return path;
}

// The graph is brought up to date before anything reads its nodes, then the goals are marked,
// searched for and unmarked. Null comes back for a missing area or when no goal is reached.
Path* XGraphImpl::FindPath(const Vec3& start, Area* startArea, const Vec3& goal, Area* goalArea,
                           const AreaFilter& filter) {
  if (startArea == nullptr || goalArea == nullptr) return nullptr;
  if (startArea == goalArea) {
    AreaList one(kCategoryPaths);
    one.Push(startArea);
    Path* path = new (kCategoryPaths) AreaHandlePath(one);
    one.ClearAndFree();
    return path;
  }
  if (outOfDate_ != 0) Rebuild();
  Search search{start, goal, startArea, filter, NextSearchCounter(), kLargestEdgeCost};
  if (filter.lengthLimit > 0.0f) {
    const uint32_t limit = SaturatingCost(scale_ * filter.lengthLimit);
    // A limit of zero or less, or one whose cost saturates, leaves the largest cost in place.
    if (limit != kLargestEdgeCost) search.limit = limit;
  }
  MarkGoals(goalArea, true);
  XNode* reached = RunSearch(search);
  // Unmarked before either return, or a later search would stop at this request's goals.
  MarkGoals(goalArea, false);
  if (reached == nullptr || reached->Stamp() != (search.stamp & xgraph::kStampMask)) return nullptr;
  return ChainToPath(reached, startArea, goalArea);
}

}  // namespace bfx
