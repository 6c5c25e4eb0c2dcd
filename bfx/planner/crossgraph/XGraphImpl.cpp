/*
 * Keeps a layer's cross-graph in step with its mesh. Rebuild clears the edges' cost words, numbers
 * the shared edges, makes their nodes, turns arc indices into references and adds the half-links,
 * each step reading what the one before wrote. After a cut, RemoveAreas empties the arcs and node
 * slots of areas going away and AddAreas fills in the new ones with the same steps. The two areas
 * at a shared edge find its nodes through the word in that edge's cost field, which must match on
 * both sides. Link records hang off their half-links and can come and go without touching the edge
 * nodes' own arcs.
 */
#include "bfx/planner/crossgraph/XGraphImpl.h"

#include <new>

#include "bfx/planner/geometry/AreaEdges.h"
#include "bfx/planner/layers/NavTile.h"
#include "bfx/planner/layers/PlannerLayer.h"
#include "bfx/planner/links/HalfLink.h"
#include "bfx/planner/links/LinkBase.h"
#include "bfx/planner/mesh/MeshLayout.h"
#include "bfx/planner/mesh/TileAreaCursor.h"
#include "bfx/planner/planner/PlannerInstance.h"
#include "bfx/planner/search/AreaSearchState.h"
#include "bfx/runtime/memory/MemoryCategory.h"
#include "bfx/runtime/system/SystemContext.h"

namespace bfx {
namespace {

/// Pool chunks: link records, link-end nodes and link arcs.
constexpr int32_t kRecordsPerChunk = 200;
constexpr int32_t kEndNodesPerChunk = 500;
constexpr int32_t kLinkArcsPerChunk = 1000;
/// Edges shorter than this many clearances get one node, shorter than the second two, else three.
constexpr float kOneNodeClearances = 10.0f;
constexpr float kTwoNodeClearances = 100.0f;
/// Cost units per unit length, over the unit length.
constexpr float kCostUnits = 100.0f;
/// Nodes of an edge with more than one lie from this share of its length to one less it.
constexpr float kEdgeMargin = 0.05f;
constexpr float kEdgeSpan = 0.9f;
/// Nodes on the same edge: at most three.
constexpr int32_t kMostNodesPerEdge = 3;
/// A link end is joined to this many edge nodes of its area.
constexpr int32_t kLinkEndFanout = 3;

// The cost field of a shared edge packs its first node index, node count and state flags. Callers
// test the neighbour as well, because the graph does not write this field on edges without one.
uint32_t CostWord(const Area& area, uint32_t edge) { return area.Edges()[edge].cost; }

Vec3 EdgeStart(const Area& area, uint32_t edge) { return area.Edges()[edge].vertex; }
// The index wraps, so the last edge ends at the first vertex: edge 2 of a triangle runs from
// vertex 2 to vertex 0.
Vec3 EdgeEnd(const Area& area, uint32_t edge) { return area.Edges()[(edge + 1) % area.EdgeCount()].vertex; }

/// Where node `j` of `count` lies along the edge of `area`, counted along that edge.
Vec3 PointOnEdge(const Area& area, uint32_t edge, uint32_t j, uint32_t count) {
  const Vec3 a = EdgeStart(area, edge);
  const Vec3 b = EdgeEnd(area, edge);
  // A single node sits in the middle; returning here also keeps count - 1 below from being a zero
  // divisor.
  if (count <= 1) return (a + b) * 0.5f;
  // Three nodes lie at 0.05, 0.5 and 0.95 of the edge, two at 0.05 and 0.95.
  return a + (b - a) * (kEdgeMargin + kEdgeSpan * static_cast<float>(j) / static_cast<float>(count - 1));
}

/// The point of node `j` (counted from the numbering side) of an edge of `area`.
Vec3 NumberedNodePoint(Area& area, uint32_t edge, uint32_t j) {
  const uint32_t word = CostWord(area, edge);
  const uint32_t count = xgraph::NodeCount(word);
  // Both areas must get the same point for node j, so it is measured on the side that numbered the
  // edge. The other side goes through its twin; with no twin it counts backwards, since the
  // neighbour runs along the edge the other way: node 0 of three then lies at 0.95 of this edge.
  if ((word & xgraph::kNumberingSide) != 0) return PointOnEdge(area, edge, j, count);
  const AreaEdgeRef back = TwinEdge({&area, static_cast<int32_t>(edge)});
  if (back.IsNone()) return PointOnEdge(area, edge, count - 1 - j, count);
  return PointOnEdge(*back.area, static_cast<uint32_t>(back.index), j, count);
}

uint32_t ArcCost(float distance, float scale, uint32_t factor) {
  // The added 1 gives an arc of no length a cost too. Distance and the crossed area's cost factor
  // share one word and stay separate, so the factor is not yet applied to the cost here.
  const uint32_t cost = (SaturatingCost(distance * scale) + 1) & xgraph::kArcCostMask;
  return cost | ((factor & xgraph::kArcFactorMask) << xgraph::kArcFactorShift);
}

/// The arc slots an edge node of these two areas may need: three nodes on every other edge.
size_t NodeBytes(const Area& a, const Area& b) {
  // An upper bound that counts the shared edge on both sides too: two triangles give 3 * (3 + 3) =
  // 18 arc slots for a node.
  return sizeof(XNode) + sizeof(XArc) * kMostNodesPerEdge * (a.EdgeCount() + b.EdgeCount());
}

}  // namespace

// The out-of-date flag starts set, so AddAreas and AddHalfLink do nothing until Rebuild has run
// once.
XGraphImpl::XGraphImpl(PlannerLayer* layer)
    : layer_(layer),
      nodes_(kCategoryCrossGraph),
      blocks_(kCategoryCrossGraph),
      recordPool_(sizeof(XLinkRecord), kCategoryCrossGraph, kRecordsPerChunk),
      endNodePool_(sizeof(XEndNode), kCategoryCrossGraph, kEndNodesPerChunk),
      arcPool_(sizeof(XLinkArc), kCategoryCrossGraph, kLinkArcsPerChunk) {}

XGraphImpl::~XGraphImpl() {
  // Must run while the pools still exist, since the link records go back to them, and while the
  // half-links still exist, since their record pointers are reset.
  Clear();
  nodes_.ClearAndFree();
  blocks_.ClearAndFree();
}

Vec3 XGraphImpl::NodePoint(const XNode& node) {
  // MakeEndNode alone sets this flag, on the node held inside an XEndNode, so the cast reaches
  // that node's stored point. An edge node stores no point: it is worked out from areaA's edge and
  // that edge's word, so both must still be valid.
  if ((node.flags & xgraph::kOwnPoint) != 0) return reinterpret_cast<const XEndNode&>(node).point;
  return NumberedNodePoint(*node.areaA, node.EdgeA(), node.IndexOnEdge());
}

int32_t XGraphImpl::GetLinkRecordCount() const {
  int32_t count = 0;
  for (const XLinkRecord* record = records_; record != nullptr; record = record->next) ++count;
  return count;
}

// Link records go first: removing one unhooks its arcs from edge nodes that live in the blocks
// freed below. The edges' cost words keep their old node numbers, which Rebuild resets itself.
void XGraphImpl::Clear() {
  while (records_ != nullptr) RemoveHalfLink(records_->halfLink);
  nodes_.Clear();
  for (uint8_t* block : blocks_) FreeToSystem(block);
  blocks_.Clear();
  cursor_ = blockEnd_ = nullptr;
  wasted_ = 0;
}

void XGraphImpl::NumberEdges(Area* area, uint32_t* next) const {
  const float p = layer_->GetParameters()[0];
  // Squared, to compare with the squared length without a root. With a parameter of 0.5 the limits
  // are 5 and 50: an edge of length 4 gets one node, 20 gets two and 60 gets three.
  const float one = (kOneNodeClearances * p) * (kOneNodeClearances * p);
  const float two = (kTwoNodeClearances * p) * (kTwoNodeClearances * p);
  for (uint32_t i = 0; i < area->EdgeCount(); ++i) {
    AreaEdge& edge = area->Edges()[i];
    // An edge already numbered from the neighbour's side is passed over, so the two sides share
    // one run of indices.
    if (edge.neighbour == nullptr || xgraph::IsNumbered(edge.cost)) continue;
    const Vec3 along = EdgeEnd(*area, i) - EdgeStart(*area, i);
    const float length2 = Dot(along, along);
    const uint32_t count = length2 < one ? 1 : length2 < two ? 2 : 3;
    const uint32_t word = (*next & xgraph::kFirstNodeMask) | (count << xgraph::kNodeCountShift) | xgraph::kNumbered;
    const AreaEdgeRef back = TwinEdge({area, static_cast<int32_t>(i)});
    // The twin gets the word without the numbering flag, so one side of the pair carries it. With
    // the next index at 7 and two nodes, both words name 7 and 8 and the next edge starts at 9.
    if (!back.IsNone()) back.area->Edges()[back.index].cost = word;
    edge.cost = word | xgraph::kNumberingSide;
    *next += count;
  }
}

// Does not move the cursor; the caller does that as it writes. Starting a new block leaves the
// rest of the old one unused, and that rest is not counted in wasted_.
bool XGraphImpl::MakeRoom(size_t bytes) {
  if (cursor_ != nullptr && static_cast<size_t>(blockEnd_ - cursor_) >= bytes) return true;
  if (bytes > kBlockBytes) return false;
  auto* block = static_cast<uint8_t*>(AllocFromSystem(kBlockBytes, kCategoryCrossGraph));
  if (block == nullptr) return false;
  blocks_.Push(block);
  cursor_ = block;
  blockEnd_ = block + kBlockBytes;
  return true;
}

int32_t XGraphImpl::WriteArcs(XArc* arcs, const Area& area, uint32_t except, const Vec3& from) const {
  int32_t written = 0;
  for (uint32_t i = 0; i < area.EdgeCount(); ++i) {
    const uint32_t word = CostWord(area, i);
    // Nodes on the same edge are not joined to each other, because that edge is the one left out.
    if (i == except || area.Edges()[i].neighbour == nullptr || !xgraph::IsNumbered(word)) continue;
    for (uint32_t j = 0; j < xgraph::NodeCount(word); ++j) {
      const Vec3 to = NumberedNodePoint(const_cast<Area&>(area), i, j);
      // An index, not a reference, because the target node may not be made yet; ResolveArcs
      // replaces it.
      arcs[written].target.index = xgraph::FirstNode(word) + j;
      arcs[written].cost = ArcCost(Vec3Length(to - from), scale_, area.RaisedCostFactor());
      ++written;
    }
  }
  return written;
}

// All edges of the area and its neighbours must be numbered beforehand, since the arcs written
// here read the other edges' first indices and counts.
void XGraphImpl::MakeNodes(Area* area) {
  for (uint32_t i = 0; i < area->EdgeCount(); ++i) {
    AreaEdge& edge = area->Edges()[i];
    if (edge.neighbour == nullptr || !xgraph::IsNumbered(edge.cost) || xgraph::HasNodes(edge.cost)) continue;
    const AreaEdgeRef back = TwinEdge({area, static_cast<int32_t>(i)});
    if (back.IsNone()) continue;
    Area* other = back.area;
    const uint32_t count = xgraph::NodeCount(edge.cost);
    // Reserves the upper bound for all nodes of the edge at once, so the writes through the cursor
    // below stay inside one block. When there is no room, the area's remaining edges keep their
    // numbers but get no nodes.
    if (!MakeRoom(NodeBytes(*area, *other) * count)) return;
    const uint32_t first = xgraph::FirstNode(edge.cost);
    const uint32_t restricted = ((area->shape | other->shape) & kAreaRestricted) != 0 ? xgraph::kRestricted : 0;
    for (uint32_t j = 0; j < count; ++j) {
      auto* node = ::new (cursor_) XNode{};
      node->areaA = area;
      node->areaB = other;
      node->flags = (i & xgraph::kEdgeIndexMask) |
                    ((static_cast<uint32_t>(back.index) & xgraph::kEdgeIndexMask) << xgraph::kEdgeBShift) |
                    ((j & xgraph::kOnEdgeMask) << xgraph::kOnEdgeShift) | restricted;
      // A node takes the owner bits of both its areas, just as a restriction on either area marks
      // it restricted.
      node->ownerMask = static_cast<uint16_t>((area->costWord | other->costWord) & kAreaOwnerMask);
      const int32_t index = static_cast<int32_t>(first + j);
      while (nodes_.Count() <= index) nodes_.Push(nullptr);
      nodes_[index] = node;
      cursor_ += sizeof(XNode);
      const Vec3 at = NumberedNodePoint(*area, i, j);
      // The arcs across both areas follow the node in one run. The cursor then advances by the
      // arcs really written, so the unused part of the bound goes to the next node.
      int32_t arcs = WriteArcs(node->Arcs(), *area, i, at);
      arcs += WriteArcs(node->Arcs() + arcs, *other, static_cast<uint32_t>(back.index), at);
      node->arcsAndStamp = static_cast<uint32_t>(arcs) & xgraph::kArcCountMask;
      cursor_ += sizeof(XArc) * static_cast<size_t>(arcs);
    }
    // Marked on both sides, so the neighbour's own turn does not make the same nodes again.
    edge.cost |= xgraph::kNodesMade;
    other->Edges()[back.index].cost |= xgraph::kNodesMade;
  }
}

// Must run once per node: index and reference share the same storage, so a second pass would read
// a reference as an index. AddAreas therefore starts at its first new node. An index without a
// node becomes null, an empty slot.
void XGraphImpl::ResolveArcs(int32_t first) {
  for (int32_t n = first; n < nodes_.Count(); ++n) {
    XNode* node = nodes_[n];
    if (node == nullptr) continue;
    for (uint32_t a = 0; a < node->ArcCount(); ++a) {
      XArc& arc = node->Arcs()[a];
      arc.target.node = GetNode(static_cast<int32_t>(arc.target.index));
    }
  }
}

void XGraphImpl::Rebuild() {
  scale_ = kCostUnits / GetWorldScale();
  Clear();
  for (int32_t slot = 0; slot < layer_->GetHighWater(); ++slot) {
    NavTile* tile = layer_->GetTile(slot);
    if (tile == nullptr) continue;
    TileAreaCursor cursor(*tile);
    while (Area* area = cursor.Next()) {
      for (uint32_t i = 0; i < area->EdgeCount(); ++i) {
        // Every tile is reset before any edge is numbered, because numbering also writes to the
        // twin, which may belong to an area visited later; a reset in the same pass would wipe
        // that word.
        if (area->Edges()[i].neighbour != nullptr) area->Edges()[i].cost = xgraph::kNoNode;
      }
    }
  }
  uint32_t next = 0;
  for (int32_t slot = 0; slot < layer_->GetHighWater(); ++slot) {
    if (NavTile* tile = layer_->GetTile(slot)) {
      TileAreaCursor cursor(*tile);
      while (Area* area = cursor.Next()) NumberEdges(area, &next);
    }
  }
  for (int32_t slot = 0; slot < layer_->GetHighWater(); ++slot) {
    if (NavTile* tile = layer_->GetTile(slot)) {
      TileAreaCursor cursor(*tile);
      while (Area* area = cursor.Next()) MakeNodes(area);
    }
  }
  ResolveArcs(0);
  // Cleared before the links are added, because AddHalfLink returns at once while the graph is out
  // of date. The links come last since they attach to finished edge nodes.
  outOfDate_ = 0;
  for (int32_t slot = 0; slot < layer_->GetHighWater(); ++slot) {
    if (NavTile* tile = layer_->GetTile(slot)) {
      TileAreaCursor cursor(*tile);
      while (Area* area = cursor.Next()) {
        for (HalfLink* half = area->halfLinks; half != nullptr; half = half->next) AddHalfLink(half);
      }
    }
  }
}

void XGraphImpl::AddAreas(const AreaList& added) {
  if (outOfDate_ != 0) return;
  for (Area* area : added) {
    for (uint32_t i = 0; i < area->EdgeCount(); ++i) {
      AreaEdge& edge = area->Edges()[i];
      if (edge.neighbour == nullptr) continue;
      edge.cost = xgraph::kNoNode;
      const AreaEdgeRef back = TwinEdge({area, static_cast<int32_t>(i)});
      // The twin's word is reset too, so an edge shared with an area that stays is numbered afresh
      // from the new side.
      if (!back.IsNone()) back.area->Edges()[back.index].cost = xgraph::kNoNode;
    }
  }
  // New indices start past the end of the list and do not reuse slots emptied by removals: with 40
  // entries, the first new node is 40, even if entry 12 is null.
  const int32_t first = nodes_.Count();
  uint32_t next = static_cast<uint32_t>(first);
  for (Area* area : added) NumberEdges(area, &next);
  for (Area* area : added) MakeNodes(area);
  ResolveArcs(first);
  // The nodes already there learn the way back to the new ones.
  for (int32_t n = first; n < nodes_.Count(); ++n) {
    XNode* node = nodes_[n];
    if (node == nullptr) continue;
    for (uint32_t a = 0; a < node->ArcCount(); ++a) {
      XNode* target = node->Arcs()[a].target.node;
      if (target == nullptr) continue;
      // Arcs lie inline behind their node, so a target's list cannot grow; the way back takes the
      // first slot that is null, such as those RemoveAreas emptied. This is why removal comes
      // before adding.
      XArc* empty = nullptr;
      bool hasBack = false;
      for (uint32_t b = 0; b < target->ArcCount() && !hasBack; ++b) {
        XArc& slot = target->Arcs()[b];
        if (slot.target.node == node) hasBack = true;
        if (slot.target.node == nullptr && empty == nullptr) empty = &slot;
      }
      if (hasBack || empty == nullptr) continue;
      empty->target.node = node;
      // The same cost holds in both directions: same distance, same area crossed.
      empty->cost = node->Arcs()[a].cost;
    }
  }
}

void XGraphImpl::RemoveAreas(const AreaList& going, const AreaList& staying) {
  // The block count is tested first to avoid dividing by zero. With two blocks, 12,000 wasted
  // bytes of 50,000 are 24 percent, so the incremental work is dropped for a full rebuild.
  if (blocks_.Count() > 0 &&
      static_cast<float>(wasted_) / static_cast<float>(static_cast<size_t>(blocks_.Count()) * kBlockBytes) * 100.0f >
          kMostWastePercent) {
    MarkOutOfDate();
    return;
  }
  PlannerInstance* planners = GetPlannerInstance();
  // A fresh search stamp serves as a set: stamping the areas that go makes isGoing a single
  // comparison instead of a list search. EndSearch closes this use at the end.
  const uint32_t stamp = planners->NewSearchStamp();
  for (Area* area : going) SetSearchStamp(*area, stamp);
  const auto isGoing = [&](const Area* area) { return area != nullptr && HasSearchStamp(*area, stamp); };
  for (Area* area : staying) {
    for (uint32_t i = 0; i < area->EdgeCount(); ++i) {
      AreaEdge& edge = area->Edges()[i];
      if (edge.neighbour == nullptr || !xgraph::HasNodes(edge.cost)) continue;
      for (uint32_t j = 0; j < xgraph::NodeCount(edge.cost); ++j) {
        XNode* node = GetNode(static_cast<int32_t>(xgraph::FirstNode(edge.cost) + j));
        if (node == nullptr) continue;
        for (uint32_t a = 0; a < node->ArcCount(); ++a) {
          XArc& arc = node->Arcs()[a];
          if (arc.target.node != nullptr && (isGoing(arc.target.node->areaA) || isGoing(arc.target.node->areaB))) {
            // The slot stays in the arc count as null, ready for AddAreas to reuse.
            arc.target.node = nullptr;
          }
        }
      }
      // Reset after the edge's nodes were walked. The going area's side still holds its word,
      // through which the next loop finds and drops these nodes.
      if (isGoing(edge.neighbour)) edge.cost = xgraph::kNoNode;
    }
  }
  for (Area* area : going) {
    for (uint32_t i = 0; i < area->EdgeCount(); ++i) {
      AreaEdge& edge = area->Edges()[i];
      if (edge.neighbour == nullptr || !xgraph::HasNodes(edge.cost)) continue;
      for (uint32_t j = 0; j < xgraph::NodeCount(edge.cost); ++j) {
        const int32_t index = static_cast<int32_t>(xgraph::FirstNode(edge.cost) + j);
        XNode* node = GetNode(index);
        // An edge between two going areas is met twice; the second time its nodes are already
        // null, so their bytes count as waste once.
        if (node == nullptr) continue;
        wasted_ += static_cast<int32_t>(sizeof(XArc) * node->ArcCount() + sizeof(XNode));
        nodes_[index] = nullptr;
      }
      edge.cost = xgraph::kNoNode;
    }
  }
  planners->EndSearch();
}

XEndNode* XGraphImpl::MakeEndNode(HalfLink& half, const Vec3& point) {
  auto* end = static_cast<XEndNode*>(endNodePool_.Take());
  if (end == nullptr) return nullptr;
  *end = XEndNode{};
  XNode& node = end->node;
  // Both ends of a link name the same two areas, the one left and the one entered, and take the
  // owner bits and restriction of both.
  node.areaA = half.area;
  node.areaB = half.twin->area;
  const uint32_t restricted = ((half.area->shape | half.twin->area->shape) & kAreaRestricted) != 0;
  node.flags = xgraph::kOwnPoint | (restricted != 0 ? xgraph::kRestricted : 0);
  node.ownerMask = static_cast<uint16_t>((half.area->costWord | half.twin->area->costWord) & kAreaOwnerMask);
  end->point = point;
  return end;
}

XLinkArc* XGraphImpl::MakeLinkArc(XNode* from, XNode* to, uint32_t cost, XLinkRecord* record) {
  auto* arc = static_cast<XLinkArc*>(arcPool_.Take());
  if (arc == nullptr) return nullptr;
  *arc = XLinkArc{from, to, from->linkArcs, cost, record};
  // The arc goes to the head of the list on its start node and is also noted in the record, which
  // is how RemoveHalfLink finds it. AddHalfLink asks for at most 1 + 3 + 3 = 7 arcs per record.
  from->linkArcs = arc;
  if (record->arcCount < kMostLinkArcs) record->arcs[record->arcCount++] = arc;
  return arc;
}

int32_t XGraphImpl::NearestEdgeNodes(const Area& area, const Vec3& point, XNode** out) const {
  float best[kLinkEndFanout];
  int32_t found = 0;
  for (uint32_t i = 0; i < area.EdgeCount(); ++i) {
    const uint32_t word = CostWord(area, i);
    if (area.Edges()[i].neighbour == nullptr || !xgraph::HasNodes(word)) continue;
    for (uint32_t j = 0; j < xgraph::NodeCount(word); ++j) {
      XNode* node = GetNode(static_cast<int32_t>(xgraph::FirstNode(word) + j));
      if (node == nullptr) continue;
      const Vec3 d = NodePoint(*node) - point;
      const float d2 = Dot(d, d);
      // Kept sorted; an equal distance stays behind the one found first.
      int32_t at = found;
      while (at > 0 && d2 < best[at - 1]) --at;
      // With squared distances 4, 9 and 16 held, a new 5 gives 4, 5, 9, a new 9 goes behind the
      // old one and pushes out 16, and a new 20 is dropped here.
      if (at >= kLinkEndFanout) continue;
      for (int32_t k = (found < kLinkEndFanout ? found : kLinkEndFanout - 1); k > at; --k) {
        best[k] = best[k - 1];
        out[k] = out[k - 1];
      }
      best[at] = d2;
      out[at] = node;
      if (found < kLinkEndFanout) ++found;
    }
  }
  return found;
}

// Adds one direction of travel: edge nodes near the entry lead to the start node, that to the end
// node, and that to edge nodes near the exit. The way back needs the twin's own record.
void XGraphImpl::AddHalfLink(HalfLink* halfLink) {
  if (outOfDate_ != 0 || halfLink == nullptr || halfLink->crossRecord != nullptr || !halfLink->IsUsable() ||
      halfLink->twin == nullptr) {
    return;
  }
  HalfLink& half = *halfLink;
  auto* record = static_cast<XLinkRecord*>(recordPool_.Take());
  if (record == nullptr) return;
  *record = XLinkRecord{};
  record->halfLink = halfLink;
  record->kinds = half.Kinds();
  const Vec3 from = (half.segment[0] + half.segment[1]) * 0.5f;
  const Vec3 to = (half.twin->segment[0] + half.twin->segment[1]) * 0.5f;
  record->start = MakeEndNode(half, from);
  record->end = MakeEndNode(half, to);
  // The link's penalty multiplies its length: 3 units at penalty 2 and scale 100 cost 3 * 2 * 100
  // + 1 = 601.
  const float along = Vec3Length(to - from) * half.link->params.m_penaltyMult * scale_;
  MakeLinkArc(&record->start->node, &record->end->node, SaturatingAdd(SaturatingCost(along), 1), record);
  XNode* near[kLinkEndFanout];
  const int32_t intoStart = NearestEdgeNodes(*half.area, from, near);
  for (int32_t i = 0; i < intoStart; ++i) {
    MakeLinkArc(near[i], &record->start->node, SaturatingCost(Vec3Length(NodePoint(*near[i]) - from) * scale_) + 1,
                record);
  }
  const int32_t outOfEnd = NearestEdgeNodes(*half.twin->area, to, near);
  for (int32_t i = 0; i < outOfEnd; ++i) {
    MakeLinkArc(&record->end->node, near[i], SaturatingCost(Vec3Length(NodePoint(*near[i]) - to) * scale_) + 1,
                record);
  }
  record->next = records_;
  if (records_ != nullptr) records_->previous = record;
  records_ = record;
  // Marks the half-link as being in the graph, so adding it again does nothing.
  halfLink->crossRecord = record;
}

void XGraphImpl::RemoveHalfLink(HalfLink* halfLink) {
  if (halfLink == nullptr || halfLink->crossRecord == nullptr) return;
  auto* record = static_cast<XLinkRecord*>(halfLink->crossRecord);
  if (record->previous != nullptr) record->previous->next = record->next;
  if (record->next != nullptr) record->next->previous = record->previous;
  if (records_ == record) records_ = record->next;
  for (int32_t i = 0; i < record->arcCount; ++i) {
    XLinkArc* arc = record->arcs[i];
    // Walks the links themselves rather than the arcs, so the head of the list needs no special
    // case. The arc must be unhooked before it goes back to the pool, because an edge node
    // outlives the record.
    for (XLinkArc** at = &arc->from->linkArcs; *at != nullptr; at = &(*at)->next) {
      if (*at != arc) continue;
      *at = arc->next;
      break;
    }
    arcPool_.GiveBack(arc);
  }
  // The end nodes go back after the arcs, since some arcs start at them and their lists were just
  // walked.
  endNodePool_.GiveBack(record->start);
  endNodePool_.GiveBack(record->end);
  recordPool_.GiveBack(record);
  halfLink->crossRecord = nullptr;
}

void XGraphImpl::SetHalfLinkKinds(HalfLink* halfLink, uint32_t kinds) {
  // With the switch off the record is left as it is; the later rebuild makes new records, which
  // read the kinds from the half-links again.
  if (GetPlannerInstance()->crossGraphSwitch == 0) {
    MarkOutOfDate();
    return;
  }
  if (halfLink != nullptr && halfLink->crossRecord != nullptr) static_cast<XLinkRecord*>(halfLink->crossRecord)->kinds = kinds;
}

void XGraphImpl::Visit() {
  uint32_t seen = 0;
  ForEachNode([&](XNode& node) { seen += node.ArcCount(); });
  static_cast<void>(seen);
}

}  // namespace bfx
